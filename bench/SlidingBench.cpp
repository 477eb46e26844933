// The sliding puzzle on the real renderer (headless EGL) with the generated content: the frame
// time while the board scrambles itself, the frame time during play with a group held and
// dragged (eight clipping nodes drawn), and the frame in which the next puzzle is built.

#include <benchmark/benchmark.h>

#include "Classes/games/GameSlidingPuzzle.h"
#include "bench/support/BenchApp.h"
#include "bench/support/FrameStats.h"
#include "bench/support/Stopwatch.h"

using namespace engine;

namespace {

constexpr int kGameIndex = 6;

// The sliding puzzle open in the app's engine set-up.
class SlidingApp {
  public:
    SlidingApp() : app_("slidingbench", kGameIndex) {
        if (app_.isValid()) game_ = app_.open<GameSlidingPuzzle>();
    }

    bool skipsWithoutGl(benchmark::State& state) const { return app_.skipsWithoutGl(state); }
    GameSlidingPuzzle* game() const { return game_; }
    Director& director() { return app_.director(); }
    void step() { app_.step(); }
    double timedStep() {
        const Stopwatch timer;
        step();
        return timer.milliseconds();
    }
    void waitForPlay() {
        for (int frame = 0; frame < 60 * 60 && !game_->playEnabled; ++frame)
            step();
    }
    Vec2 onScreen(int row, int col) const {
        return game_->background->convertToWorldSpace(game_->getPiecePosition(row, col));
    }

  private:
    BenchApp app_;
    GameSlidingPuzzle* game_ = nullptr;
};

// Every frame of the scramble, from its first move to the start of play; the puzzle is then
// built again so that the next iteration scrambles too.
void BM_SlidingScrambleFrame(benchmark::State& state) {
    SlidingApp app;
    if (app.skipsWithoutGl(state)) return;
    FrameStats frames;
    for (auto _ : state) {
        GameSlidingPuzzle* game = app.game();
        while (game->lastMovedIndex < 0)
            app.step();
        while (!game->playEnabled) {
            frames.add(app.timedStep());
        }
        state.PauseTiming();
        game->restartPuzzle(true);
        for (int i = 0; i < 70; ++i)  // the old puzzle fades out and goes
            app.step();
        state.ResumeTiming();
    }
    state.counters["max_ms"] = frames.worst();
    state.counters["main_decode_ms"] = frames.mainThreadDecodeMs();
    state.counters["frames"] = frames.count();
}
BENCHMARK(BM_SlidingScrambleFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Play: a finger holds the two tiles of a row and slides them back and forth along their path.
void BM_SlidingPlayFrame(benchmark::State& state) {
    SlidingApp app;
    if (app.skipsWithoutGl(state)) return;
    GameSlidingPuzzle* game = app.game();
    app.waitForPlay();
    for (int i = 0; i < 10; ++i)
        app.step();
    Director& director = app.director();
    const int row = game->emptyRow, col = game->emptyCol == 0 ? 2 : 0;
    const Vec2 from = app.onScreen(row, col);
    const float reach = game->cellSize.width * (col == 0 ? 1 : -1);
    director.injectTouchBegan(0, from);
    FrameStats frames;
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++ % 60) / 60;
        director.injectTouchMoved(0, from + Vec2{reach * (t < 0.5f ? t : 1 - t), 0});
        frames.add(app.timedStep());
    }
    director.injectTouchEnded(0, from);
    state.counters["max_ms"] = frames.worst();
    state.counters["main_decode_ms"] = frames.mainThreadDecodeMs();
    state.counters["draw_calls"] = director.getRenderer()->drawCallsLastFrame();
}
BENCHMARK(BM_SlidingPlayFrame)->Unit(benchmark::kMillisecond);

// The frame in which a solved puzzle gives way to the next theme: the old one starts fading
// while the new one is built (background, preview, kitten, timer, skeleton, eight tiles) and drawn.
// Before it, the 3 s the solved picture is shown, when the next theme's pictures are asked for.
void BM_SlidingNextPuzzleFrame(benchmark::State& state) {
    SlidingApp app;
    if (app.skipsWithoutGl(state)) return;
    GameSlidingPuzzle* game = app.game();
    FrameStats frames;
    for (auto _ : state) {
        state.PauseTiming();
        game->prefetchNextPuzzle();
        for (int i = 0; i < 180; ++i)
            app.step();
        state.ResumeTiming();
        const Stopwatch timer;
        game->restartPuzzle(true);
        app.step();
        frames.add(timer.milliseconds());
        state.PauseTiming();
        for (int i = 0; i < 70; ++i)
            app.step();
        state.ResumeTiming();
    }
    state.counters["max_ms"] = frames.worst();
    state.counters["main_decode_ms"] = frames.mainThreadDecodeMs();
}
BENCHMARK(BM_SlidingNextPuzzleFrame)->Unit(benchmark::kMillisecond)->Iterations(19);

}  // namespace
