// Bunnymark: N sprites of one 32x32 picture bouncing in the 1024x614 design area, drawn
// through the scene graph and the GL renderer, one frame per benchmark iteration (600 frames
// per size). In a window when a display exists (vsync off), headless through EGL otherwise or
// with BUNNYMARK_HEADLESS=1.
//
//   Bunnymark                        frame time for N = 1,000 ... 80,000
//   Bunnymark --find-60fps           raises N until the mean frame time passes 16.7 ms
//
// bench/BunnymarkLove/main.lua is the same benchmark for the peer engine.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/SdlGlWindow.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kWidth = 1024, kHeight = 614;
constexpr int kFramesPerSize = 600;

// The same picture the peer's benchmark builds: a white rounded body with two ears.
Ref<Texture2D> bunnyTexture() {
    Image image = Image::blank(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            bool body = std::hypot(x - 15.5f, y - 21.5f) < 10;
            bool ear = (std::abs(x - 10.5f) < 3 || std::abs(x - 20.5f) < 3) && y < 14 && y > 1;
            bool eye =
                std::hypot(x - 12.5f, y - 19.5f) < 1.6f || std::hypot(x - 18.5f, y - 19.5f) < 1.6f;
            if (!body && !ear) continue;
            uint8_t* p = image.pixel(x, y);
            p[0] = eye ? 30 : 250, p[1] = eye ? 30 : 240, p[2] = eye ? 30 : 245, p[3] = 255;
        }
    }
    return Texture2D::createWithImage(std::move(image));
}

struct Bunny {
    Ref<Sprite> sprite;
    Vec2 position, velocity;
};

// A display, a renderer and a scene of bunnies that grows on demand.
class Bench {
  public:
    Bench() {
        bool headless = std::getenv("BUNNYMARK_HEADLESS") || !std::getenv("DISPLAY");
        if (headless) {
            context_ = std::make_unique<EglContext>(int(kWidth), int(kHeight));
        } else {
            auto window = std::make_unique<SdlGlWindow>("bunnymark", int(kWidth), int(kHeight));
            if (window->isValid()) window->setVsync(false);
            window_ = window.get();
            context_ = std::move(window);
        }
        if (!context_->isValid()) return;
        renderer_ = std::make_unique<GlRenderer>(*context_);
        root_ = Node::create();
        texture_ = bunnyTexture();
    }
    ~Bench() {
        bunnies_.clear();
        root_.reset();
        renderer_.reset();
        context_.reset();
    }

    bool isValid() const { return renderer_ && renderer_->isValid(); }
    const char* mode() const { return window_ ? "window" : "headless EGL"; }

    void setCount(size_t count) {
        while (bunnies_.size() > count) {
            bunnies_.back().sprite->removeFromParent();
            bunnies_.pop_back();
        }
        std::uniform_real_distribution<float> speed(-4, 4);
        while (bunnies_.size() < count) {
            Bunny bunny{Sprite::createWithTexture(texture_),
                        {0, kHeight - 16},
                        {speed(random_), speed(random_) * 0.5f}};
            root_->addChild(bunny.sprite);
            bunnies_.push_back(bunny);
        }
    }

    void frame() {
        step();
        if (window_) SDL_PumpEvents();
        renderer_->beginFrame({kWidth, kHeight});
        root_->visit(*renderer_, AffineTransform::identity());
        renderer_->endFrame();
    }

    int drawCalls() const { return renderer_->drawCallsLastFrame(); }

  private:
    // Fixed steps of 1/60 s with the classic bunnymark motion: gravity and bouncy floors.
    void step() {
        std::uniform_real_distribution<float> kick(0, 6);
        for (Bunny& b : bunnies_) {
            b.position += b.velocity;
            b.velocity.y -= 0.5f;
            if (b.position.x > kWidth - 16 || b.position.x < 16) {
                b.velocity.x = -b.velocity.x;
                b.position.x = std::clamp(b.position.x, 16.0f, kWidth - 16);
            }
            if (b.position.y < 16) {
                b.velocity.y = -b.velocity.y * 0.85f;
                b.position.y = 16;
                if (kick(random_) > 3) b.velocity.y += kick(random_);
            } else if (b.position.y > kHeight - 16) {
                b.velocity.y = 0;
                b.position.y = kHeight - 16;
            }
            b.sprite->setPosition(b.position);
        }
    }

    std::unique_ptr<GlContext> context_;
    SdlGlWindow* window_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    Ref<Node> root_;
    Ref<Texture2D> texture_;
    std::vector<Bunny> bunnies_;
    std::mt19937 random_{42};
};

Bench& bench() {
    static Bench instance;
    return instance;
}

void BM_Bunnymark(benchmark::State& state) {
    if (!bench().isValid()) {
        state.SkipWithError("no GL context");
        return;
    }
    bench().setCount(static_cast<size_t>(state.range(0)));
    for (int i = 0; i < 10; ++i)
        bench().frame();  // uploads and buffer growth happen here
    for (auto _ : state)
        bench().frame();
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = bench().drawCalls();
    state.SetLabel(bench().mode());
}
BENCHMARK(BM_Bunnymark)
    ->RangeMultiplier(2)
    ->Range(1000, 64000)
    ->Arg(10000)
    ->Iterations(kFramesPerSize)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double meanFrameMs(size_t count) {
    bench().setCount(count);
    for (int i = 0; i < 10; ++i)
        bench().frame();
    auto start = SDL_GetPerformanceCounter();
    for (int i = 0; i < kFramesPerSize; ++i)
        bench().frame();
    double seconds = double(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
    return seconds * 1000 / kFramesPerSize;
}

// Whether N sprites keep 60 fps. A slow measurement is taken again once, so that a burst of
// load from elsewhere on the machine does not end the search early.
bool keeps60fps(size_t count) {
    const double budget = 1000.0 / 60;
    return meanFrameMs(count) <= budget || meanFrameMs(count) <= budget;
}

// Doubles N until a frame takes longer than 16.7 ms, then bisects to within 2 %.
int find60fps() {
    if (!bench().isValid()) return 1;
    size_t low = 0, high = 1000;
    while (keeps60fps(high))
        low = high, high *= 2;
    while (high - low > std::max<size_t>(high / 50, 100)) {
        size_t middle = (low + high) / 2;
        (keeps60fps(middle) ? low : high) = middle;
    }
    std::printf("bunnymark (%s): %zu sprites at 60 fps (mean frame %.2f ms over %d frames)\n",
                bench().mode(), low, low ? meanFrameMs(low) : 0.0, kFramesPerSize);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--find-60fps") == 0) return find60fps();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
