// Spot the difference on the real renderer (headless EGL) with the generated content: the
// frame time while the fuse burns and the next pair is built and slides in (two JPEGs decoded
// and uploaded in one frame), and twenty pairs in a row, whose caches must stay at the level
// of the second pair.

#include <benchmark/benchmark.h>

#include <ctime>

#include "Classes/games/GameWrongPic.h"
#include "bench/support/BenchApp.h"
#include "bench/support/FrameStats.h"
#include "bench/support/Stopwatch.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"

using namespace engine;

namespace {

constexpr int kGameIndex = 4;
constexpr int kFramesPerPair = 200;  // 2 s of wait, 1 s of slide-in, then the fuse burns

// The game alone in the app's engine set-up.
class SpotApp {
  public:
    SpotApp() : app_("spotbench", kGameIndex) {
        if (app_.isValid()) game_ = app_.open<GameWrongPic>();
    }

    bool skipsWithoutGl(benchmark::State& state) const { return app_.skipsWithoutGl(state); }
    GameWrongPic& game() { return *game_; }
    Director& director() { return app_.director(); }
    void step() { app_.step(); }
    // The frame's wall time, and the main thread's own CPU time in it: on a loaded machine
    // the wall time also holds waits for other processes and the software rasteriser.
    struct FrameTime {
        double wallMs, cpuMs;
    };
    FrameTime timedStep() {
        const Stopwatch timer;
        const double cpuStart = threadCpuSeconds();
        step();
        return {timer.milliseconds(), (threadCpuSeconds() - cpuStart) * 1000};
    }
    static double threadCpuSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }
    // Ends the pair on screen, with the celebration or as a time-out does, and plays it out
    // until the next pair is ready.
    void nextPair(bool allFound) {
        game_->restartWrongPic(allFound);
        app_.steps(kFramesPerPair + (allFound ? 120 : 0));
    }

  private:
    BenchApp app_;
    GameWrongPic* game_ = nullptr;
};

// Every frame of a round: the wait, the frame that builds the next pair, its slide-in over the
// old one and the fuse burning. Goal: no frame over 16 ms.
void BM_SpotPairChangeFrames(benchmark::State& state) {
    SpotApp app;
    if (app.skipsWithoutGl(state)) return;
    FrameStats wall, cpu;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kFramesPerPair == 0) app.game().restartWrongPic(false);
        const SpotApp::FrameTime t = app.timedStep();
        wall.add(t.wallMs);
        cpu.add(t.cpuMs);
    }
    state.counters["max_ms"] = wall.worst();
    state.counters["max_cpu_ms"] = cpu.worst();
    state.counters["draw_calls"] = app.director().getRenderer()->drawCallsLastFrame();
}
BENCHMARK(BM_SpotPairChangeFrames)->Unit(benchmark::kMillisecond)->Iterations(kFramesPerPair * 6);

// Twenty pairs in a row, every other one celebrated: the textures, their bytes and the sprite
// frames after the second pair and after the twentieth must be the same.
void BM_SpotTwentyPairs(benchmark::State& state) {
    SpotApp app;
    if (app.skipsWithoutGl(state)) return;
    for (auto _ : state) {
        app.nextPair(true);
        const size_t textures = TextureCache::getInstance()->textureCount();
        const size_t bytes = TextureCache::getInstance()->totalBytes();
        const size_t frames = SpriteFrameCache::getInstance()->frameCount();
        for (int pair = 2; pair < 20; ++pair)
            app.nextPair(pair % 2 == 0);
        state.counters["textures_2"] = static_cast<double>(textures);
        state.counters["textures_20"] =
            static_cast<double>(TextureCache::getInstance()->textureCount());
        state.counters["texture_mb_2"] = static_cast<double>(bytes) / 1e6;
        state.counters["texture_mb_20"] =
            static_cast<double>(TextureCache::getInstance()->totalBytes()) / 1e6;
        state.counters["frames_2"] = static_cast<double>(frames);
        state.counters["frames_20"] =
            static_cast<double>(SpriteFrameCache::getInstance()->frameCount());
    }
}
BENCHMARK(BM_SpotTwentyPairs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
