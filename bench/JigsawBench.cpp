// The jigsaw on the real renderer (headless EGL) with the generated content: the frame time
// during play with the full tray (18 clipping nodes in the scene), and the time to build a
// puzzle: from a cold start with empty caches to the first drawn frame (what a press of the
// menu button costs), and the frame in which the next theme is built after a solved one.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/Util.h"
#include "Classes/games/GameJigsawPuzzle.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineReset.h"
#include "engine/storage/SettingsStore.h"

using namespace engine;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr long kFixedClock = 1700000000;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The app's engine set-up as the runner makes it, drawing into a headless EGL frame.
class JigsawApp {
  public:
    JigsawApp() {
        dir_ = fs::temp_directory_path() / ("jigsawbench-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        LogSinks::setEchoToStderr(false);
        FileUtils::getInstance()->setSearchPaths({GAMEPACK_CONTENT_DIR});
        FileUtils::getInstance()->setWritablePath(dir_.string() + "/");
        SettingsStore::getInstance()->setFilePath((dir_ / "settings.json").string());
        Audio::useBackend(std::make_unique<RecorderAudioBackend>());
        WallClock::fix(kFixedClock);
        Util::getInstance()->gameIndex = 5;
        Util::getInstance()->isBackSound = true;
        context_ = std::make_unique<EglContext>(1024, 614);
        if (!context_->isValid()) return;
        renderer_ = std::make_unique<GlRenderer>(*context_);
        Director::getInstance()->setRenderer(renderer_.get());
    }
    ~JigsawApp() {
        EngineReset::everything();  // while the GL context lives: textures free their GPU copies
        Util::destroyInstance();
        renderer_.reset();
        context_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    bool isValid() const { return renderer_ != nullptr; }
    Director& director() { return *Director::getInstance(); }
    void step() { director().step(kFrame); }

    // A new game replaces the running scene; the first step enters and draws it.
    GameJigsawPuzzle* open() {
        auto scene = GameJigsawPuzzle::createScene();
        auto* game = dynamic_cast<GameJigsawPuzzle*>(scene->getChildren().front().get());
        if (director().getRunningScene())
            director().replaceScene(scene);
        else
            director().runWithScene(scene);
        step();
        return game;
    }
    // What leaving a game does to the caches, so the next open loads everything again.
    static void emptyCaches() {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }

  private:
    fs::path dir_;
    std::unique_ptr<EglContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
};

void reportMax(benchmark::State& state, double maxSeconds) {
    state.counters["max_ms"] = maxSeconds * 1000;
}

// Play with a full tray that scrolls up and down, so cells leave, are reused and refilled; with
// arg 1 also all nine board pieces shown on the board (every clipping node of the scene drawn).
void BM_JigsawPlayFrame(benchmark::State& state) {
    JigsawApp app;
    if (!app.isValid()) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    GameJigsawPuzzle* game = app.open();
    if (state.range(0) == 1) {
        for (const auto& piece : game->boardPieces)
            piece->setVisible(true);
    }
    TableView* tray = game->trayView;
    const float lowest = tray->minContainerOffset().y;
    float offset = lowest, speed = 8;  // points per frame
    double worst = 0;
    for (auto _ : state) {
        offset += speed;
        if (offset > 0 || offset < lowest) speed = -speed;
        tray->setContentOffset({0, std::clamp(offset, lowest, 0.0f)});
        Clock::time_point start = Clock::now();
        app.step();
        worst = std::max(worst, secondsSince(start));
    }
    reportMax(state, worst);
    state.counters["draw_calls"] = app.director().getRenderer()->drawCallsLastFrame();
}
BENCHMARK(BM_JigsawPlayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From the game's creation with empty caches to its first drawn frame: sheets, background,
// full picture and skeleton loaded, 18 pieces built, textures uploaded.
void BM_JigsawOpen(benchmark::State& state) {
    JigsawApp app;
    if (!app.isValid()) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Director::getInstance()->replaceScene(Scene::create());
        app.step();
        JigsawApp::emptyCaches();
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(app.open());
        worst = std::max(worst, secondsSince(start));
    }
    reportMax(state, worst);
}
BENCHMARK(BM_JigsawOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

// The frame in which a solved puzzle gives way to the next theme: the old one starts fading
// while the new one is built and drawn for the first time.
void BM_JigsawNextPuzzleFrame(benchmark::State& state) {
    JigsawApp app;
    if (!app.isValid()) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    GameJigsawPuzzle* game = app.open();
    double worst = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        game->restartPuzzle();
        app.step();
        worst = std::max(worst, secondsSince(start));
        state.PauseTiming();
        for (int i = 0; i < 66; ++i)  // the old puzzle fades out and goes
            app.step();
        state.ResumeTiming();
    }
    reportMax(state, worst);
}
BENCHMARK(BM_JigsawNextPuzzleFrame)->Unit(benchmark::kMillisecond)->Iterations(19);

}  // namespace
