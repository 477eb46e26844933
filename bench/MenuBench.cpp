// The main menu on the real renderer (headless EGL) against the companion server on loopback:
// the time from replacing the running scene by a new menu to its first drawn frame, the time
// to the completed menu (header and game buttons) and, of that, the longest time from the init
// reply to the completed menu, and the frame time while the landscape scrolls with its nine
// skeletons. Every step draws a frame, so waiting for a reply costs whole frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/AppConfig.h"
#include "Classes/CommonRPC.h"
#include "Classes/HostBridge.h"
#include "Classes/LogoScene.h"
#include "Classes/MainScene.h"
#include "Classes/Util.h"
#include "bench/support/FrameStats.h"
#include "bench/support/Stopwatch.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineReset.h"
#include "engine/storage/SettingsStore.h"
#include "server/CompanionServer.h"

using namespace engine;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Online, with the version this build reports as its own.
class BenchHost : public HostBridge {
  public:
    int getVersionCode() override { return AppConfig::current().appVersionCode; }
    std::string getPackageID() override { return "com.funplay.gamepack"; }
};

// The app as the runner sets it up, drawing into a headless EGL frame.
class MenuApp {
  public:
    MenuApp() {
        dir_ = fs::temp_directory_path() / ("menubench-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "writable");
        LogSinks::setEchoToStderr(false);
        FileUtils::getInstance()->setSearchPaths({GAMEPACK_CONTENT_DIR});
        FileUtils::getInstance()->setWritablePath((dir_ / "writable").string() + "/");
        SettingsStore::getInstance()->setFilePath((dir_ / "writable" / "settings.json").string());
        Audio::useBackend(std::make_unique<RecorderAudioBackend>());
        context_ = std::make_unique<EglContext>(1024, 614);
        if (!context_->isValid()) return;
        renderer_ = std::make_unique<GlRenderer>(*context_);
        Director::getInstance()->setRenderer(renderer_.get());
        startServer();
        HostBridge::install(std::make_unique<BenchHost>());
        engine::make<LogoScene>()->initGameType();
        SettingsStore::getInstance()->setBoolForKey("isCheckPrivacy", true);
    }
    ~MenuApp() {
        EngineReset::everything();  // while the GL context lives: textures free their GPU copies
        CommonRPC::destroyInstance();
        Util::destroyInstance();
        HostBridge::install(nullptr);
        server_.reset();
        renderer_.reset();
        context_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    bool isValid() const { return renderer_ && server_; }
    const std::string& error() const { return error_; }
    Director& director() { return *Director::getInstance(); }

    // A new menu replaces the running scene; returns when its flow ended (false: it failed).
    bool openCompletedMenu(double* replyToReadyMs = nullptr) {
        Clock::time_point replied{};  // the init reply, the first of the flow
        bool first = true;
        HttpClient::setReplyObserver([&](const HttpResponse&) {
            if (first) replied = Clock::now();
            first = false;
        });
        director().replaceScene(MainScene::createScene());
        bool ready = false;  // blocked outcomes end the loop as failures
        for (int i = 0; i < 600 && !ready; ++i) {
            HttpClient::getInstance()->waitForResponse(std::chrono::milliseconds(1));
            director().step(kFrame);
            ready = menu() && menu()->getGameMenu();
            if (menu() && menu()->getChildByTag(MainScene::kNetworkErrorTag)) break;
        }
        if (ready && replyToReadyMs) *replyToReadyMs = millisecondsSince(replied);
        HttpClient::setReplyObserver(nullptr);
        return ready;
    }
    MainScene* menu() {
        Scene* scene = director().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<MainScene*>(scene->getChildren().front().get());
    }
    // Removes the downloaded pictures so the next flow fetches them again.
    void forgetPictures() {
        for (const auto& entry : fs::directory_iterator(dir_ / "writable"))
            if (entry.path().extension() == ".png") fs::remove(entry.path());
    }

  private:
    void startServer() {
        server::ServerOptions options;
        options.initPort = 0;
        options.reportPort = 0;
        options.configFile = std::string(GAMEPACK_SOURCE_DIR) + "/server/example-config.json";
        options.imagesDir = std::string(GAMEPACK_CONTENT_DIR) + "/promo";
        options.dataDir = (dir_ / "server").string();
        auto server = std::make_unique<server::CompanionServer>(options);
        if (!server->start(error_)) return;
        std::string host = "http://127.0.0.1:";
        AppConfig::current().initDataUrl =
            host + std::to_string(server->initPort()) + "/rpc/mobile/other/main/init/v2";
        AppConfig::current().reportBaseUrl = host + std::to_string(server->reportPort());
        server_ = std::move(server);
    }

    fs::path dir_;
    std::unique_ptr<EglContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<server::CompanionServer> server_;
    std::string error_ = "no EGL context";
};

void BM_MenuToFirstFrame(benchmark::State& state) {
    MenuApp app;
    if (!app.isValid()) return state.SkipWithError(app.error().c_str());
    for (auto _ : state) {
        app.director().replaceScene(MainScene::createScene());
        app.director().step(kFrame);  // the scene change, then its first frame is drawn
        state.PauseTiming();
        app.openCompletedMenu();  // let this menu's flow end before the next one
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// Cold: the promotion pictures are fetched again each time, as on a first start.
void BM_MenuToCompleted(benchmark::State& state) {
    MenuApp app;
    if (!app.isValid()) return state.SkipWithError(app.error().c_str());
    bool cold = state.range(0) != 0;
    std::vector<double> afterReply;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            app.forgetPictures();
            state.ResumeTiming();
        }
        double replyToReady = 0;
        if (!app.openCompletedMenu(&replyToReady)) return state.SkipWithError("menu not completed");
        afterReply.push_back(replyToReady);
    }
    state.counters["initReplyToReadyMsMax"] =
        *std::max_element(afterReply.begin(), afterReply.end());
    state.SetLabel(cold ? "pictures fetched" : "pictures on disk");
}
BENCHMARK(BM_MenuToCompleted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// One frame of the completed menu: nine skeletons, the scrolling landscape, drawn and presented.
void BM_MenuScrollingFrame(benchmark::State& state) {
    MenuApp app;
    if (!app.isValid()) return state.SkipWithError(app.error().c_str());
    if (!app.openCompletedMenu()) return state.SkipWithError("menu not completed");
    app.director().step(1.0f);  // past the promotion popup's moment
    if (Node* popup = app.menu()->getChildByTag(MainScene::kPromotionTag))
        popup->removeFromParent();
    FrameStats frames(true);
    for (auto _ : state) {
        const Stopwatch timer;
        app.director().step(kFrame);
        frames.add(timer.milliseconds());
    }
    state.counters["p99Ms"] = frames.percentile(99);
    state.counters["maxMs"] = frames.worst();
    state.counters["over16ms"] = frames.over(16);
}
BENCHMARK(BM_MenuScrollingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
