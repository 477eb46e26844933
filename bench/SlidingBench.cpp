// The sliding puzzle on the real renderer (headless EGL) with the generated content: the frame
// time while the board scrambles itself, the frame time during play with a group held and
// dragged (eight clipping nodes drawn), and the frame in which the next puzzle is built.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/Util.h"
#include "Classes/games/GameSlidingPuzzle.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/Audio.h"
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

// The sliding puzzle as the runner sets the engine up, drawing into a headless EGL frame.
class SlidingApp {
  public:
    SlidingApp() {
        dir_ = fs::temp_directory_path() / ("slidingbench-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        LogSinks::setEchoToStderr(false);
        FileUtils::getInstance()->setSearchPaths({GAMEPACK_CONTENT_DIR});
        FileUtils::getInstance()->setWritablePath(dir_.string() + "/");
        SettingsStore::getInstance()->setFilePath((dir_ / "settings.json").string());
        Audio::useBackend(std::make_unique<RecorderAudioBackend>());
        WallClock::fix(kFixedClock);
        Util::getInstance()->gameIndex = 6;
        Util::getInstance()->isBackSound = true;
        context_ = std::make_unique<EglContext>(1024, 614);
        if (!context_->isValid()) return;
        renderer_ = std::make_unique<GlRenderer>(*context_);
        Director::getInstance()->setRenderer(renderer_.get());
        auto scene = GameSlidingPuzzle::createScene();
        game_ = dynamic_cast<GameSlidingPuzzle*>(scene->getChildren().front().get());
        Director::getInstance()->runWithScene(scene);
        step();
    }
    ~SlidingApp() {
        EngineReset::everything();  // while the GL context lives: textures free their GPU copies
        Util::destroyInstance();
        renderer_.reset();
        context_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    bool isValid() const { return renderer_ != nullptr; }
    GameSlidingPuzzle* game() const { return game_; }
    void step() { Director::getInstance()->step(kFrame); }
    double timedStep() {
        const Clock::time_point start = Clock::now();
        step();
        return secondsSince(start);
    }
    void waitForPlay() {
        for (int frame = 0; frame < 60 * 60 && !game_->playEnabled; ++frame)
            step();
    }
    Vec2 onScreen(int row, int col) const {
        return game_->background->convertToWorldSpace(game_->getPiecePosition(row, col));
    }

  private:
    fs::path dir_;
    std::unique_ptr<EglContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
    GameSlidingPuzzle* game_ = nullptr;
};

#define REQUIRE_GL(app)                                    \
    if (!(app).isValid()) {                                \
        state.SkipWithError("no surfaceless EGL context"); \
        return;                                            \
    }

// Every frame of the scramble, from its first move to the start of play; the puzzle is then
// built again so that the next iteration scrambles too.
void BM_SlidingScrambleFrame(benchmark::State& state) {
    SlidingApp app;
    REQUIRE_GL(app);
    double worst = 0;
    int frames = 0;
    for (auto _ : state) {
        GameSlidingPuzzle* game = app.game();
        while (game->lastMovedIndex < 0)
            app.step();
        while (!game->playEnabled) {
            worst = std::max(worst, app.timedStep());
            ++frames;
        }
        state.PauseTiming();
        game->restartPuzzle(true);
        for (int i = 0; i < 70; ++i)  // the old puzzle fades out and goes
            app.step();
        state.ResumeTiming();
    }
    state.counters["max_ms"] = worst * 1000;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_SlidingScrambleFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Play: a finger holds the two tiles of a row and slides them back and forth along their path.
void BM_SlidingPlayFrame(benchmark::State& state) {
    SlidingApp app;
    REQUIRE_GL(app);
    GameSlidingPuzzle* game = app.game();
    app.waitForPlay();
    for (int i = 0; i < 10; ++i)
        app.step();
    Director& director = *Director::getInstance();
    const int row = game->emptyRow, col = game->emptyCol == 0 ? 2 : 0;
    const Vec2 from = app.onScreen(row, col);
    const float reach = game->cellSize.width * (col == 0 ? 1 : -1);
    director.injectTouchBegan(0, from);
    double worst = 0;
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++ % 60) / 60;
        director.injectTouchMoved(0, from + Vec2{reach * (t < 0.5f ? t : 1 - t), 0});
        worst = std::max(worst, app.timedStep());
    }
    director.injectTouchEnded(0, from);
    state.counters["max_ms"] = worst * 1000;
    state.counters["draw_calls"] = director.getRenderer()->drawCallsLastFrame();
}
BENCHMARK(BM_SlidingPlayFrame)->Unit(benchmark::kMillisecond);

// The frame in which a solved puzzle gives way to the next theme: the old one starts fading
// while the new one is built (background, preview, kitten, timer, skeleton, eight tiles) and drawn.
void BM_SlidingNextPuzzleFrame(benchmark::State& state) {
    SlidingApp app;
    REQUIRE_GL(app);
    GameSlidingPuzzle* game = app.game();
    double worst = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        game->restartPuzzle(true);
        app.step();
        worst = std::max(worst, secondsSince(start));
        state.PauseTiming();
        for (int i = 0; i < 70; ++i)
            app.step();
        state.ResumeTiming();
    }
    state.counters["max_ms"] = worst * 1000;
}
BENCHMARK(BM_SlidingNextPuzzleFrame)->Unit(benchmark::kMillisecond)->Iterations(19);

}  // namespace
