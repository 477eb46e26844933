// Each game as the menu opens it: built a second after the tap and faded in over the menu
// (the fade shows the game from its middle on), then its first frames. Printed: the worst frame
// of the whole way, the build, the frame the fade begins in (the game enters and loads its
// content), the first frame that shows the game, and the milliseconds of
// picture decoding left on the main thread (what the decoder's thread had not finished when a
// frame needed it).

#include <benchmark/benchmark.h>

#include "Classes/MainScene.h"
#include "Classes/games/GameHiddenPic.h"
#include "Classes/games/GameJigsawPuzzle.h"
#include "Classes/games/GameMusic.h"
#include "Classes/games/GameSameCard.h"
#include "Classes/games/GameSketchBook.h"
#include "Classes/games/GameSlidingPuzzle.h"
#include "Classes/games/GameSticker.h"
#include "Classes/games/GameWrongPic.h"
#include "bench/support/BenchApp.h"
#include "bench/support/FrameStats.h"
#include "bench/support/Stopwatch.h"
#include "engine/runtime/TransitionFade.h"

using namespace engine;

namespace {

// The fade in frames, the frame in it that first shows the game, and the game's frames after.
constexpr int kFadeFrames = int(MainScene::kGameFade * 60);
constexpr int kFirstShowingFrame = kFadeFrames / 2;
constexpr int kAfterFrames = 30;

void BM_TapToFirstFrames(benchmark::State& state, Ref<Scene> (*createScene)(), int gameIndex) {
    BenchApp app("gameopenbench", gameIndex);
    if (app.skipsWithoutGl(state)) return;
    FrameStats frames, builds, enters, firsts;
    double mainThreadDecodeMs = 0;
    const auto timedStep = [&](int frame) {
        Stopwatch timer;
        app.step();
        const double ms = timer.milliseconds();
        frames.add(ms);
        if (frame == 0) enters.add(ms);
        if (frame == kFirstShowingFrame) firsts.add(ms);
        mainThreadDecodeMs += app.director().lastFrameWork().pictures.decodeMs;
    };
    for (auto _ : state) {
        state.PauseTiming();
        app.director().replaceScene(Scene::create());
        app.steps(2);
        BenchApp::emptyCaches();
        state.ResumeTiming();
        Stopwatch build;
        Ref<Scene> scene = createScene();
        builds.add(build.milliseconds());
        app.director().replaceScene(TransitionFade::create(MainScene::kGameFade, scene));
        for (int i = 0; i < kFadeFrames + kAfterFrames; ++i)
            timedStep(i);
    }
    state.counters["worst_ms"] = frames.worst();
    state.counters["build_ms"] = builds.mean();
    state.counters["enter_frame_ms"] = enters.mean();
    state.counters["first_frame_ms"] = firsts.mean();
    state.counters["first_frame_worst_ms"] = firsts.worst();
    state.counters["main_decode_ms"] = mainThreadDecodeMs / double(state.iterations());
}

}  // namespace

BENCHMARK_CAPTURE(BM_TapToFirstFrames, music, &GameMusic::createScene, 0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_TapToFirstFrames, sketch, &GameSketchBook::createScene, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_TapToFirstFrames, stickers, &GameSticker::createScene, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_TapToFirstFrames, hidden, &GameHiddenPic::createScene, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_TapToFirstFrames, spot, &GameWrongPic::createScene, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_TapToFirstFrames, jigsaw, &GameJigsawPuzzle::createScene, 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_TapToFirstFrames, sliding, &GameSlidingPuzzle::createScene, 6)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_TapToFirstFrames, cards, &GameSameCard::createScene, 7)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
