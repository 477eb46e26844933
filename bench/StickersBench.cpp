// The sticker board on the real renderer (headless EGL) with the generated content: the frames
// of the busiest moment, when a full sheet animates all its characters under the large sparkle
// while the next sheet is built and slides in; and the caches over twenty sheets in a row.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "Classes/games/GameSticker.h"
#include "bench/support/BenchApp.h"
#include "bench/support/FrameStats.h"
#include "bench/support/ResidentMemory.h"
#include "bench/support/Stopwatch.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"

using namespace engine;

namespace {

constexpr int kGameIndex = 2;

// CPU seconds of the whole process, the renderer's threads included: on a busy machine the
// wall time of a frame also counts the time others ran.
double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr int kSheetChangeFrames = 6 * 60 + 6;  // 1 s wait, 4 s celebration, 1 s slide

// The sticker board alone in the app's engine set-up.
class StickerBoard {
  public:
    StickerBoard() : app_("stickersbench", kGameIndex) {
        if (app_.isValid()) open();
    }

    // A new board replaces the running scene; the first step enters and draws it.
    void open() { game_ = app_.open<GameSticker>(); }

    bool skipsWithoutGl(benchmark::State& state) const { return app_.skipsWithoutGl(state); }
    GameSticker& game() { return *game_; }
    Director& director() { return app_.director(); }
    void step() { app_.step(); }
    void steps(int count) { app_.steps(count); }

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
    BenchApp app_;
    GameSticker* game_ = nullptr;
};

// Every frame from the last snap until the next sheet has arrived: the characters of the full
// sheet animate, the large sparkle twinkles, the bar fades, both sheets slide. One iteration is
// one frame; a new sheet is filled whenever the last one has arrived.
void BM_StickersSheetChangeFrame(benchmark::State& state) {
    StickerBoard board;
    if (board.skipsWithoutGl(state)) return;
    FrameStats wall, cpu;
    int frame = kSheetChangeFrames, sheets = 0, mostDrawCalls = 0;
    for (auto _ : state) {
        if (frame == kSheetChangeFrames) {
            state.PauseTiming();
            board.fillSheet();
            frame = 0;
            ++sheets;
            state.ResumeTiming();
        }
        const Stopwatch timer;
        const double cpuStart = processSeconds();
        board.step();
        wall.add(timer.milliseconds());
        cpu.add((processSeconds() - cpuStart) * 1000);
        mostDrawCalls =
            std::max(mostDrawCalls, board.director().getRenderer()->drawCallsLastFrame());
        ++frame;
    }
    state.counters["max_ms"] = wall.worst();
    state.counters["mean_ms"] = wall.mean();
    state.counters["max_cpu_ms"] = cpu.worst();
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
        if (board.skipsWithoutGl(state)) return;
        double firstBytes = 0, lastBytes = 0, mostBytes = 0, firstFrames = 0, lastFrames = 0;
        for (int sheet = 1; sheet <= 20; ++sheet) {
            board.fillSheet();
            board.steps(kSheetChangeFrames);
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

// Twenty visits from the menu: the board opens, one sheet is filled and changes, the pause
// panel's way home (exitGame) fades back to the menu. Measured in the menu after each visit.
void BM_StickersRoundTrips(benchmark::State& state) {
    for (auto _ : state) {
        StickerBoard board;
        if (board.skipsWithoutGl(state)) return;
        double firstKiB = 0, lastKiB = 0, mostKiB = 0, firstTextures = 0, lastTextures = 0;
        for (int visit = 1; visit <= 20; ++visit) {
            board.fillSheet();
            board.steps(kSheetChangeFrames);
            board.game().exitGame();
            board.steps(4 * 60);  // the fade and the menu's start
            const double kib = static_cast<double>(ResidentMemory::kib());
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
