// The jigsaw on the real renderer (headless EGL) with the generated content: the frame time
// during play with the full tray (18 clipping nodes in the scene), and the time to build a
// puzzle: from a cold start with empty caches to the first drawn frame (what a press of the
// menu button costs), and the frame in which the next theme is built after a solved one.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "Classes/games/GameJigsawPuzzle.h"
#include "bench/support/BenchApp.h"
#include "bench/support/FrameStats.h"
#include "bench/support/Stopwatch.h"

using namespace engine;

namespace {

constexpr int kGameIndex = 5;

// Play with a full tray that scrolls up and down, so cells leave, are reused and refilled; with
// arg 1 also all nine board pieces shown on the board (every clipping node of the scene drawn).
void BM_JigsawPlayFrame(benchmark::State& state) {
    BenchApp app("jigsawbench", kGameIndex);
    if (app.skipsWithoutGl(state)) return;
    GameJigsawPuzzle* game = app.open<GameJigsawPuzzle>();
    if (state.range(0) == 1) {
        for (const auto& piece : game->boardPieces)
            piece->setVisible(true);
    }
    TableView* tray = game->trayView;
    const float lowest = tray->minContainerOffset().y;
    float offset = lowest, speed = 8;  // points per frame
    FrameStats frames;
    for (auto _ : state) {
        offset += speed;
        if (offset > 0 || offset < lowest) speed = -speed;
        tray->setContentOffset({0, std::clamp(offset, lowest, 0.0f)});
        Stopwatch timer;
        app.step();
        frames.add(timer.milliseconds());
    }
    state.counters["max_ms"] = frames.worst();
    state.counters["main_decode_ms"] = frames.mainThreadDecodeMs();
    state.counters["draw_calls"] = app.director().getRenderer()->drawCallsLastFrame();
}
BENCHMARK(BM_JigsawPlayFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// From the game's creation with empty caches to its first drawn frame: sheets, background,
// full picture and skeleton loaded, 18 pieces built, textures uploaded.
void BM_JigsawOpen(benchmark::State& state) {
    BenchApp app("jigsawbench", kGameIndex);
    if (app.skipsWithoutGl(state)) return;
    FrameStats frames;
    for (auto _ : state) {
        state.PauseTiming();
        app.director().replaceScene(Scene::create());
        app.step();
        BenchApp::emptyCaches();
        state.ResumeTiming();
        Stopwatch timer;
        benchmark::DoNotOptimize(app.open<GameJigsawPuzzle>());
        frames.add(timer.milliseconds());
    }
    state.counters["max_ms"] = frames.worst();
    state.counters["main_decode_ms"] = frames.mainThreadDecodeMs();
}
BENCHMARK(BM_JigsawOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

// The frame in which a solved puzzle gives way to the next theme: the old one starts fading
// while the new one is built and drawn for the first time (its large pictures asked for 3 s
// before, as a solved puzzle does).
void BM_JigsawNextPuzzleFrame(benchmark::State& state) {
    BenchApp app("jigsawbench", kGameIndex);
    if (app.skipsWithoutGl(state)) return;
    GameJigsawPuzzle* game = app.open<GameJigsawPuzzle>();
    FrameStats frames;
    for (auto _ : state) {
        state.PauseTiming();
        game->prefetchNextTheme();  // as the solved puzzle does, 3 s before the next theme
        app.steps(180);
        state.ResumeTiming();
        Stopwatch timer;
        game->restartPuzzle();
        app.step();
        frames.add(timer.milliseconds());
        state.PauseTiming();
        for (int i = 0; i < 66; ++i)  // the old puzzle fades out and goes
            app.step();
        state.ResumeTiming();
    }
    state.counters["max_ms"] = frames.worst();
    state.counters["main_decode_ms"] = frames.mainThreadDecodeMs();
}
BENCHMARK(BM_JigsawNextPuzzleFrame)->Unit(benchmark::kMillisecond)->Iterations(19);

}  // namespace
