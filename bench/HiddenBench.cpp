// The hidden-picture game on the real renderer (headless EGL) with the generated content: the
// frame time while the next picture drops in over the old one (the frame that builds it
// included), and twenty round trips menu -> hidden picture -> menu, after each of which the
// caches and the resident memory must be back at the level of the first.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Classes/HostBridge.h"
#include "Classes/MainScene.h"
#include "Classes/Util.h"
#include "Classes/games/GameHiddenPic.h"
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
constexpr long kFixedClock = 1700000000;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long residentKiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// No network: the menu shows its notice at once and asks no server.
class OfflineHost : public HostBridge {
  public:
    bool isNetworkConnected() override { return false; }
};

// The app's engine set-up as the runner makes it, drawing into a headless EGL frame.
class HiddenApp {
  public:
    HiddenApp() {
        dir_ = fs::temp_directory_path() / ("hiddenbench-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        LogSinks::setEchoToStderr(false);
        FileUtils::getInstance()->setSearchPaths({GAMEPACK_CONTENT_DIR});
        FileUtils::getInstance()->setWritablePath(dir_.string() + "/");
        SettingsStore::getInstance()->setFilePath((dir_ / "settings.json").string());
        Audio::useBackend(std::make_unique<RecorderAudioBackend>());
        WallClock::fix(kFixedClock);
        HostBridge::install(std::make_unique<OfflineHost>());
        Util::getInstance()->gameIndex = 3;
        Util::getInstance()->isBackSound = true;
        context_ = std::make_unique<EglContext>(1024, 614);
        if (!context_->isValid()) return;
        renderer_ = std::make_unique<GlRenderer>(*context_);
        Director::getInstance()->setRenderer(renderer_.get());
    }
    ~HiddenApp() {
        EngineReset::everything();  // while the GL context lives: textures free their GPU copies
        HostBridge::install(nullptr);
        Util::destroyInstance();
        renderer_.reset();
        context_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    bool isValid() const { return renderer_ != nullptr; }
    Director& director() { return *Director::getInstance(); }
    void step() { director().step(kFrame); }
    void step(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            step();
    }
    GameHiddenPic* game() const {
        Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<GameHiddenPic*>(scene->getChildren().front().get());
    }
    GameHiddenPic* open() {
        auto scene = GameHiddenPic::createScene();
        if (director().getRunningScene())
            director().replaceScene(scene);
        else
            director().runWithScene(scene);
        step();
        return game();
    }

  private:
    fs::path dir_;
    std::unique_ptr<EglContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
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
    if (!app.isValid()) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    GameHiddenPic* game = app.open();
    double worstBuild = 0, worst = 0, total = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game->restartHiddenPic();
        app.step(4.0f - kFrame);  // up to the frame before the next picture is built
        state.ResumeTiming();
        for (int frame = 0; frame < 66; ++frame) {
            const Clock::time_point start = Clock::now();
            app.step();
            const double ms = millisecondsSince(start);
            if (frame == 0) {
                worstBuild = std::max(worstBuild, ms);
                continue;
            }
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
        }
        state.PauseTiming();
        app.step(1.0f);
        state.ResumeTiming();
    }
    state.counters["build_frame_max_ms"] = worstBuild;  // the frame that builds the picture
    state.counters["drop_frame_max_ms"] = worst;        // the frames of the drop after it
    state.counters["drop_frame_mean_ms"] = frames ? total / frames : 0;
}
BENCHMARK(BM_HiddenDropInFrame)->Unit(benchmark::kMillisecond)->Iterations(25);

// Menu -> hidden picture (two pictures played) -> menu, twenty times. The levels after the
// first and the last return are reported; the caches must match, and the resident memory must
// not climb trip by trip (the allocator lets it wander by a few MiB).
void BM_HiddenRoundTrips(benchmark::State& state) {
    HiddenApp app;
    if (!app.isValid()) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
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
        rss[slot] = residentKiB();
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
