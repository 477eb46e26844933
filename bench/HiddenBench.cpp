// The hidden-picture game on the real renderer (headless EGL) with the generated content: the
// frame time while the next picture drops in over the old one (the frame that builds it
// included), and twenty round trips menu -> hidden picture -> menu, after each of which the
// caches and the resident memory must be back at the level of the first.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "Classes/HostBridge.h"
#include "Classes/MainScene.h"
#include "Classes/games/GameHiddenPic.h"
#include "bench/support/BenchApp.h"
#include "bench/support/FrameStats.h"
#include "bench/support/ResidentMemory.h"
#include "bench/support/Stopwatch.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"

using namespace engine;

namespace {

constexpr int kGameIndex = 3;
constexpr float kFrame = BenchApp::kFrame;

// No network: the menu shows its notice at once and asks no server.
class OfflineHost : public HostBridge {
  public:
    bool isNetworkConnected() override { return false; }
};

BenchApp::Options offline() {
    BenchApp::Options options;
    options.gameIndex = kGameIndex;
    options.host = std::make_unique<OfflineHost>();
    return options;
}

// The hidden picture in the app's engine set-up, offline, timed in seconds of play.
class HiddenApp {
  public:
    HiddenApp() : app_("hiddenbench", offline()) {}

    bool skipsWithoutGl(benchmark::State& state) const { return app_.skipsWithoutGl(state); }
    Director& director() { return app_.director(); }
    void step() { app_.step(); }
    void step(float seconds) { app_.steps(static_cast<int>(seconds * 60 + 0.5f)); }
    GameHiddenPic* game() {
        Scene* scene = director().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<GameHiddenPic*>(scene->getChildren().front().get());
    }
    GameHiddenPic* open() {
        app_.open<GameHiddenPic>();
        return game();
    }

  private:
    BenchApp app_;
};

// Taps every thing of the picture on screen.
void findAll(HiddenApp& app, GameHiddenPic* game) {
    while (!game->itemsLeft.empty()) {
        const ItemDataH item = game->itemsLeft.front();
        app.director().injectTouchBegan(0, {item.x, item.y});
        app.step();
        app.director().injectTouchEnded(0, {item.x, item.y});
        app.step(0.15f);
    }
}

// One iteration: a finished picture's ending runs untimed; then every frame from the one that
// builds the next picture to the end of its drop is timed on its own, the building one apart.
void BM_HiddenDropInFrame(benchmark::State& state) {
    HiddenApp app;
    if (app.skipsWithoutGl(state)) return;
    GameHiddenPic* game = app.open();
    FrameStats build, drop;
    for (auto _ : state) {
        state.PauseTiming();
        game->restartHiddenPic();
        app.step(4.0f - kFrame);  // up to the frame before the next picture is built
        state.ResumeTiming();
        for (int frame = 0; frame < 66; ++frame) {
            const Stopwatch timer;
            app.step();
            (frame == 0 ? build : drop).add(timer.milliseconds());
        }
        state.PauseTiming();
        app.step(1.0f);
        state.ResumeTiming();
    }
    state.counters["build_frame_max_ms"] = build.worst();  // the frame that builds the picture
    state.counters["drop_frame_max_ms"] = drop.worst();    // the frames of the drop after it
    state.counters["drop_frame_mean_ms"] = drop.mean();
}
BENCHMARK(BM_HiddenDropInFrame)->Unit(benchmark::kMillisecond)->Iterations(25);

// Menu -> hidden picture (two pictures played) -> menu, twenty times. The levels after the
// first and the last return are reported; the caches must match, and the resident memory must
// not climb trip by trip (the allocator lets it wander by a few MiB).
void BM_HiddenRoundTrips(benchmark::State& state) {
    HiddenApp app;
    if (app.skipsWithoutGl(state)) return;
    app.director().runWithScene(MainScene::createScene());
    app.step(1.0f);
    size_t textures[2] = {}, bytes[2] = {}, frames[2] = {};
    long rss[2] = {}, rssHighest = 0;
    int trip = 0;
    for (auto _ : state) {
        app.director().replaceScene(MainScene::createGameScene(3));
        app.step(3.5f);
        for (int picture = 0; picture < 2; ++picture) {
            GameHiddenPic* game = app.game();
            if (!game) {
                state.SkipWithError("the hidden picture did not open");
                return;
            }
            findAll(app, game);
            app.step(6.5f);
        }
        app.game()->exitGame();
        app.step(4.5f);
        const int slot = trip++ == 0 ? 0 : 1;
        textures[slot] = TextureCache::getInstance()->textureCount();
        bytes[slot] = TextureCache::getInstance()->totalBytes();
        frames[slot] = SpriteFrameCache::getInstance()->frameCount();
        rss[slot] = ResidentMemory::kib();
        rssHighest = std::max(rssHighest, rss[slot]);
    }
    state.counters["textures_first"] = static_cast<double>(textures[0]);
    state.counters["textures_last"] = static_cast<double>(textures[1]);
    state.counters["texture_MiB_first"] = static_cast<double>(bytes[0]) / (1 << 20);
    state.counters["texture_MiB_last"] = static_cast<double>(bytes[1]) / (1 << 20);
    state.counters["frames_first"] = static_cast<double>(frames[0]);
    state.counters["frames_last"] = static_cast<double>(frames[1]);
    state.counters["rss_MiB_first"] = static_cast<double>(rss[0]) / 1024;
    state.counters["rss_MiB_last"] = static_cast<double>(rss[1]) / 1024;
    state.counters["rss_MiB_highest"] = static_cast<double>(rssHighest) / 1024;
}
BENCHMARK(BM_HiddenRoundTrips)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
