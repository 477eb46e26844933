// The engine's own CPU work per sprite: N sprites of a small picture visited into the GL
// renderer (headless EGL), timed from the start of the frame until every quad is in the
// batch. The draw itself (the rasteriser's work) runs outside the timed part.
//
//   bench_spritebench    BM_SpriteSubmit/N/moving: moving = 1 moves every sprite each frame
//                        (the bunnymark's case), 0 leaves the scene as it is

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kWidth = 1024, kHeight = 614;

Ref<Texture2D> smallPicture() {
    Image image = Image::blank(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = 250, p[1] = 240, p[2] = 245, p[3] = 255;
        }
    }
    return Texture2D::createWithImage(std::move(image));
}

void BM_SpriteSubmit(benchmark::State& state) {
    EglContext context(kWidth, kHeight);
    if (!context.isValid()) {
        state.SkipWithError("no EGL context");
        return;
    }
    GlRenderer renderer(context);
    auto root = Node::create();
    Ref<Texture2D> texture = smallPicture();
    std::mt19937 random(42);
    std::uniform_real_distribution<float> x(0, float(kWidth)), y(0, float(kHeight));
    std::vector<Sprite*> sprites;
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(x(random), y(random));
        sprites.push_back(sprite.get());
        root->addChild(sprite);
    }
    const bool moving = state.range(1) != 0;
    auto frame = [&] {
        if (moving) {
            for (Sprite* s : sprites)
                s->setPosition(s->getPosition() + Vec2{0.5f, -0.25f});
        }
        renderer.beginFrame({float(kWidth), float(kHeight)});
        root->visit(renderer, AffineTransform::identity());
    };
    for (int i = 0; i < 5; ++i) {  // textures uploaded, buffers grown
        frame();
        renderer.endFrame();
    }
    for (auto _ : state) {
        frame();
        state.PauseTiming();
        renderer.endFrame();
        state.ResumeTiming();
    }
    state.counters["sprites/s"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SpriteSubmit)
    ->ArgsProduct({{10000, 50000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
