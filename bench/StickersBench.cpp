// The sticker board on the real renderer (headless EGL) with the generated content: the frames
// of the busiest moment, when a full sheet animates all its characters under the large sparkle
// while the next sheet is built and slides in; and the caches over twenty sheets in a row.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/Util.h"
#include "Classes/games/GameSticker.h"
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
// CPU seconds of the whole process, the renderer's threads included: on a busy machine the
// wall time of a frame also counts the time others ran.
double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr int kSheetChangeFrames = 6 * 60 + 6;  // 1 s wait, 4 s celebration, 1 s slide

// The sticker board alone, as the runner sets the engine up, drawing into an EGL frame.
class StickerBoard {
  public:
    StickerBoard() {
        dir_ = fs::temp_directory_path() / ("stickersbench-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        LogSinks::setEchoToStderr(false);
        FileUtils::getInstance()->setSearchPaths({GAMEPACK_CONTENT_DIR});
        FileUtils::getInstance()->setWritablePath(dir_.string() + "/");
        SettingsStore::getInstance()->setFilePath((dir_ / "settings.json").string());
        Audio::useBackend(std::make_unique<RecorderAudioBackend>());
        WallClock::fix(1700000000);
        Util::getInstance()->gameIndex = 2;
        Util::getInstance()->isBackSound = true;
        context_ = std::make_unique<EglContext>(1024, 614);
        if (!context_->isValid()) return;
        renderer_ = std::make_unique<GlRenderer>(*context_);
        Director::getInstance()->setRenderer(renderer_.get());
        open();
    }
    ~StickerBoard() {
        EngineReset::everything();  // while the GL context lives: textures free their GPU copies
        Util::destroyInstance();
        renderer_.reset();
        context_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // A new board replaces the running scene; the first step enters and draws it.
    void open() {
        auto scene = GameSticker::createScene();
        game_ = dynamic_cast<GameSticker*>(scene->getChildren().front().get());
        if (Director::getInstance()->getRunningScene())
            Director::getInstance()->replaceScene(scene);
        else
            Director::getInstance()->runWithScene(scene);
        step();
    }

    bool isValid() const { return game_ != nullptr; }
    GameSticker& game() { return *game_; }
    void step() { Director::getInstance()->step(kFrame); }

    // Puts every sticker of the sheet on its shadow, the way a drag does.
    void fillSheet() {
        const StickerInfo& sheet = game_->currentSheet();
        for (int j = 0; j < sheet.count; ++j) {
            game_->touchPoint = sheet.barPositions[j];
            game_->playGame(0);
            game_->touchPoint = sheet.targetPositions[j];
            game_->playGame(1);
            game_->playGame(2);
        }
    }

  private:
    fs::path dir_;
    std::unique_ptr<EglContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
    GameSticker* game_ = nullptr;
};

// Every frame from the last snap until the next sheet has arrived: the characters of the full
// sheet animate, the large sparkle twinkles, the bar fades, both sheets slide. One iteration is
// one frame; a new sheet is filled whenever the last one has arrived.
void BM_StickersSheetChangeFrame(benchmark::State& state) {
    StickerBoard board;
    if (!board.isValid()) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    double worst = 0, total = 0, worstCpu = 0;
    int frame = kSheetChangeFrames, sheets = 0, mostDrawCalls = 0;
    for (auto _ : state) {
        if (frame == kSheetChangeFrames) {
            state.PauseTiming();
            board.fillSheet();
            frame = 0;
            ++sheets;
            state.ResumeTiming();
        }
        const Clock::time_point start = Clock::now();
        const double cpuStart = processSeconds();
        board.step();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        worstCpu = std::max(worstCpu, processSeconds() - cpuStart);
        worst = std::max(worst, seconds);
        mostDrawCalls =
            std::max(mostDrawCalls, Director::getInstance()->getRenderer()->drawCallsLastFrame());
        total += seconds;
        ++frame;
    }
    state.counters["max_ms"] = worst * 1000;
    state.counters["mean_ms"] = total * 1000 / static_cast<double>(state.iterations());
    state.counters["max_cpu_ms"] = worstCpu * 1000;
    state.counters["draw_calls_most"] = mostDrawCalls;
    state.counters["sheets"] = sheets;
}
BENCHMARK(BM_StickersSheetChangeFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4 * kSheetChangeFrames);

// Twenty sheets in a row, across the end of the shuffled list: the texture bytes and frames
// in the caches once each new sheet has arrived, first and last.
void BM_StickersTwentySheets(benchmark::State& state) {
    for (auto _ : state) {
        StickerBoard board;
        if (!board.isValid()) {
            state.SkipWithError("no surfaceless EGL context");
            return;
        }
        double firstBytes = 0, lastBytes = 0, mostBytes = 0, firstFrames = 0, lastFrames = 0;
        for (int sheet = 1; sheet <= 20; ++sheet) {
            board.fillSheet();
            for (int frame = 0; frame < kSheetChangeFrames; ++frame)
                board.step();
            const double bytes = static_cast<double>(TextureCache::getInstance()->totalBytes());
            const double frames =
                static_cast<double>(SpriteFrameCache::getInstance()->frameCount());
            if (sheet == 1) firstBytes = bytes, firstFrames = frames;
            lastBytes = bytes;
            lastFrames = frames;
            mostBytes = std::max(mostBytes, bytes);
        }
        state.counters["texture_mb_first"] = firstBytes / 1e6;
        state.counters["texture_mb_last"] = lastBytes / 1e6;
        state.counters["texture_mb_most"] = mostBytes / 1e6;
        state.counters["frames_first"] = firstFrames;
        state.counters["frames_last"] = lastFrames;
    }
}
BENCHMARK(BM_StickersTwentySheets)->Unit(benchmark::kMillisecond)->Iterations(1);

long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Twenty visits from the menu: the board opens, one sheet is filled and changes, the pause
// panel's way home (exitGame) fades back to the menu. Measured in the menu after each visit.
void BM_StickersRoundTrips(benchmark::State& state) {
    for (auto _ : state) {
        StickerBoard board;
        if (!board.isValid()) {
            state.SkipWithError("no surfaceless EGL context");
            return;
        }
        double firstKiB = 0, lastKiB = 0, mostKiB = 0, firstTextures = 0, lastTextures = 0;
        for (int visit = 1; visit <= 20; ++visit) {
            board.fillSheet();
            for (int frame = 0; frame < kSheetChangeFrames; ++frame)
                board.step();
            board.game().exitGame();
            for (int frame = 0; frame < 4 * 60; ++frame)  // the fade and the menu's start
                board.step();
            const double kib = static_cast<double>(residentKiB());
            const double textures =
                static_cast<double>(TextureCache::getInstance()->textureCount());
            if (visit == 1) firstKiB = kib, firstTextures = textures;
            lastKiB = kib;
            mostKiB = std::max(mostKiB, kib);
            lastTextures = textures;
            board.open();
        }
        state.counters["rss_mb_first"] = firstKiB / 1024;
        state.counters["rss_mb_last"] = lastKiB / 1024;
        state.counters["rss_mb_most"] = mostKiB / 1024;  // the allocator's ups and downs
        state.counters["menu_textures_first"] = firstTextures;
        state.counters["menu_textures_last"] = lastTextures;
    }
}
BENCHMARK(BM_StickersRoundTrips)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
