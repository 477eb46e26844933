// Spot the difference on the real renderer (headless EGL) with the generated content: the
// frame time while the fuse burns and the next pair is built and slides in (two JPEGs decoded
// and uploaded in one frame), and twenty pairs in a row, whose caches must stay at the level
// of the second pair.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/Util.h"
#include "Classes/games/GameWrongPic.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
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
constexpr int kFramesPerPair = 200;  // 2 s of wait, 1 s of slide-in, then the fuse burns

// The game alone in the engine as the runner sets it up, drawing into a headless EGL frame.
class SpotApp {
  public:
    SpotApp() : dir_(fs::temp_directory_path() / ("spotbench-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
        LogSinks::setEchoToStderr(false);
        FileUtils::getInstance()->setSearchPaths({GAMEPACK_CONTENT_DIR});
        FileUtils::getInstance()->setWritablePath(dir_.string() + "/");
        SettingsStore::getInstance()->setFilePath((dir_ / "settings.json").string());
        Audio::useBackend(std::make_unique<RecorderAudioBackend>());
        WallClock::fix(1700000000);
        Util::getInstance()->gameIndex = 4;
        Util::getInstance()->isBackSound = true;
        context_ = std::make_unique<EglContext>(1024, 614);
        if (!context_->isValid()) return;
        renderer_ = std::make_unique<GlRenderer>(*context_);
        Director::getInstance()->setRenderer(renderer_.get());
        auto scene = GameWrongPic::createScene();
        game_ = dynamic_cast<GameWrongPic*>(scene->getChildren().front().get());
        Director::getInstance()->runWithScene(scene);
        step();
    }
    ~SpotApp() {
        EngineReset::everything();  // while the GL context lives: textures free their GPU copies
        Util::destroyInstance();
        renderer_.reset();
        context_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    bool isValid() const { return game_ != nullptr; }
    GameWrongPic& game() { return *game_; }
    void step() { Director::getInstance()->step(kFrame); }
    // The frame's wall time, and the main thread's own CPU time in it: on a loaded machine
    // the wall time also holds waits for other processes and the software rasteriser.
    struct FrameTime {
        double wall, cpu;
    };
    FrameTime timedStep() {
        const Clock::time_point start = Clock::now();
        const double cpuStart = threadCpuSeconds();
        step();
        return {std::chrono::duration<double>(Clock::now() - start).count(),
                threadCpuSeconds() - cpuStart};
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
        for (int i = 0; i < kFramesPerPair + (allFound ? 120 : 0); ++i)
            step();
    }

  private:
    fs::path dir_;
    std::unique_ptr<EglContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
    GameWrongPic* game_ = nullptr;
};

// Every frame of a round: the wait, the frame that builds the next pair, its slide-in over the
// old one and the fuse burning. Goal: no frame over 16 ms.
void BM_SpotPairChangeFrames(benchmark::State& state) {
    SpotApp app;
    if (!app.isValid()) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    double worstWall = 0, worstCpu = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kFramesPerPair == 0) app.game().restartWrongPic(false);
        const SpotApp::FrameTime t = app.timedStep();
        worstWall = std::max(worstWall, t.wall);
        worstCpu = std::max(worstCpu, t.cpu);
    }
    state.counters["max_ms"] = worstWall * 1000;
    state.counters["max_cpu_ms"] = worstCpu * 1000;
    state.counters["draw_calls"] = Director::getInstance()->getRenderer()->drawCallsLastFrame();
}
BENCHMARK(BM_SpotPairChangeFrames)->Unit(benchmark::kMillisecond)->Iterations(kFramesPerPair * 6);

// Twenty pairs in a row, every other one celebrated: the textures, their bytes and the sprite
// frames after the second pair and after the twentieth must be the same.
void BM_SpotTwentyPairs(benchmark::State& state) {
    SpotApp app;
    if (!app.isValid()) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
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
