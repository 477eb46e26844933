// One director step of a busy scene: 1,000 sprites, each running a sequence of move, scale
// and fade forever, drawn into the null renderer.

#include <benchmark/benchmark.h>

#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kSprites = 1000;

void BM_DirectorStep(benchmark::State& state) {
    Director::reset();
    NullRenderer renderer;
    Director* director = Director::getInstance();
    director->setRenderer(&renderer);
    auto scene = Scene::create();
    Ref<Texture2D> texture = Texture2D::createWithImage(Image::blank(32, 32));
    for (int i = 0; i < kSprites; ++i) {
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(float(i % 40) * 25, float(i / 40) * 24);
        // Durations differ so the parts of the sequences change at different frames.
        float d = 0.5f + float(i % 7) * 0.1f;
        sprite->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(d, {20, 10}), ScaleTo::create(d, 1.5f), FadeTo::create(d, 80),
            MoveBy::create(d, {-20, -10}), ScaleTo::create(d, 1.0f), FadeTo::create(d, 255))));
        scene->addChild(sprite);
    }
    director->runWithScene(scene);
    for (auto _ : state)
        director->step(1.0f / 60);
    state.counters["quads"] = renderer.quadsLastFrame();
    Director::reset();
}
BENCHMARK(BM_DirectorStep)->Unit(benchmark::kMillisecond);

}  // namespace
