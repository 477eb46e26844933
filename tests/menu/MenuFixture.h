#pragma once
// The menu inside the headless harness, against a scriptable server on 127.0.0.1: a fresh
// Util and CommonRPC, a host that records what the menu asks of it, the menu record filled as
// at launch, English as the stored language, and helpers that run the start-up flow to its
// end and find the menu's parts.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Classes/AppConfig.h"
#include "Classes/CommonRPC.h"
#include "Classes/HostBridge.h"
#include "Classes/LogoScene.h"
#include "Classes/MainScene.h"
#include "Classes/Util.h"
#include "Classes/popups/CommonPopup.h"
#include "client/ClientTestServer.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "engine/base/Application.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/TransitionScene.h"
#include "engine/storage/SettingsStore.h"
#include "harness/Harness.h"

// Records every host call the menu makes; network and version answers are set by the test.
class MenuHost : public HostBridge {
  public:
    void moveYoutube(const std::string& link) override { youtube.push_back(link); }
    void moveAppStore(const std::string& package) override { stores.push_back(package); }
    void showWebView(const std::string& address) override { webViews.push_back(address); }
    bool isWifiConnected() override {
        ++networkChecks;
        return wifi;
    }
    bool isNetworkConnected() override {
        ++networkChecks;
        return network;
    }
    int getVersionCode() override { return versionCode; }
    std::string getPackageID() override { return "com.funplay.pack"; }
    void forceUpdateApp() override { ++updates; }
    // With holdContent, the content is "on its way" until the test runs what waits for it.
    void whenContentReady(const std::string& folder, std::function<void()> ready) override {
        if (!holdContent) return ready();
        waitedFor.push_back(folder);
        held.push_back(std::move(ready));
    }

    bool holdContent = false;
    std::vector<std::string> waitedFor;
    std::vector<std::function<void()>> held;
    bool wifi = true, network = true;
    int versionCode = 10;
    int networkChecks = 0, updates = 0;
    std::vector<std::string> youtube, stores, webViews;
};

// What the init reply says; the picture URLs point at the test server.
struct ServerReply {
    int active = 1;
    int versionCode = 10;
    int popupCount = 1;
    int popupPeriod = 24;
    double time = 1e9;  // server time (ms): due after a schedule reset
    bool brokenPicture = false;
    int parentalGate = 0;  // the menu tests expect the ways out to open at once
};

class MenuFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.started());
        harness_ = std::make_unique<test::Harness>();
        auto host = std::make_unique<MenuHost>();
        host_ = host.get();
        HostBridge::install(std::move(host));
        Util::destroyInstance();
        CommonRPC::destroyInstance();
        AppConfig::current().initDataUrl = server_.url("/init");
        AppConfig::current().reportBaseUrl = server_.url("");
        engine::make<LogoScene>()->initGameType();  // the menu record, "is_korean" = 0
        util().parentalGate = false;  // as the replies below say; the gate's own tests say 1
        server_.servePicturesAnyName(contentBytes("common/img/popup/option/popup_back_4.png"));
        server_.addPicture("icon.png", contentBytes("common/img/popup/privacy/check.png"));
        server_.addPicture("youtube.png", contentBytes("common/img/popup/network/button.png"));
    }
    void TearDown() override {
        CommonRPC::destroyInstance();
        harness_.reset();
        Util::destroyInstance();
        HostBridge::install(nullptr);
        AppConfig::current() = AppConfig{};
    }

    test::Harness& h() { return *harness_; }
    Util& util() { return *Util::getInstance(); }
    engine::SettingsStore& settings() { return harness_->settings(); }

    std::string contentBytes(const std::string& file) const {
        std::ifstream in(harness_->contentDir() + "/" + file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string replyJson(const ServerReply& answer) const {
        std::string popups;
        for (int i = 0; i < answer.popupCount; ++i) {
            if (i) popups += ",";
            popups += R"({"view_order": )" + std::to_string(i + 1) + R"(, "package": "com.promo.)" +
                      std::to_string(i) + R"(", "img_text": "Promotion )" + std::to_string(i) +
                      R"(", "img_url": ")" +
                      server_.url(answer.brokenPicture ? "/broken/" : "/img/") +
                      R"(", "img": "popup_)" + std::to_string(i) + R"(.png", "fix_date": 1201})";
        }
        return R"({"status_info": {"use_banner": 0, "use_interstitial": 0, "language": "english",
                   "version_code": )" +
               std::to_string(answer.versionCode) + R"(, "active": )" +
               std::to_string(answer.active) + R"(, "parental_gate": )" +
               std::to_string(answer.parentalGate) +
               R"(}, "youtube_info": {"link": "https://video.example/kids", "img": ")" +
               server_.url("/img/youtube.png") +
               R"("}, "more_info": {"view_order": 1, "package": "com.promo.more", "icon": ")" +
               server_.url("/img/icon.png") + R"("}, "popup_list": [)" + popups +
               R"(], "popup_period": )" + std::to_string(answer.popupPeriod) +
               R"(, "review_period": 3, "time": )" + std::to_string(answer.time) + "}";
    }

    // Steps the harness, waiting a bounded time for each reply, until `done` holds.
    bool stepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            engine::HttpClient::getInstance()->waitForResponse(std::chrono::milliseconds(25));
            harness_->frames(1);
        }
        return done();
    }

    MainScene* menu() const { return harness_->first<MainScene>(); }
    // The class name of the running scene's top layer (the incoming one during a fade).
    std::string runningLayer() {
        engine::Scene* scene = harness_->director().getRunningScene();
        if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene))
            scene = transition->getInScene();
        if (!scene || scene->getChildren().empty()) return "";
        return scene->getChildren().front()->typeName();
    }
    bool flowEnded() {
        MainScene* m = menu();
        return m && !m->getChildByTag(MainScene::kLoadingTag) &&
               (m->getChildByTag(MainScene::kNetworkErrorTag) || m->getGameMenu() ||
                m->getChildByTag(MainScene::kUpdateTag) || maintenance());
    }
    engine::Node* maintenance() {
        for (auto* popup : harness_->findAll<CommonPopup>())
            if (popup->getKind() == POPUP_MAINTENANCE) return popup;
        return nullptr;
    }

    // Opens a menu and runs its start-up flow with `answer` to its final state.
    void openMenu(const ServerReply& answer = {}) {
        server_.setInitReply(replyJson(answer));
        harness_->run(MainScene::createScene());
        ASSERT_TRUE(stepUntil([&] { return flowEnded(); }));
    }
    void openReadyMenu(const ServerReply& answer = {}) {
        openMenu(answer);
        ASSERT_NE(menu()->getGameMenu(), nullptr) << "the menu did not complete";
    }

    int requests(const std::string& path) {
        int count = 0;
        for (const auto& r : server_.received())
            count += r.path == path;
        return count;
    }
    bool playedFile(const std::string& file) {
        for (const auto& entry : harness_->audio().entries())
            if (entry.op == "play" && entry.file == file) return true;
        return false;
    }
    std::vector<engine::AudioEntry> audioCalls(const std::string& facility, const std::string& op) {
        std::vector<engine::AudioEntry> found;
        for (const auto& entry : harness_->audio().entries())
            if (entry.facility == facility && entry.op == op) found.push_back(entry);
        return found;
    }
    int playCount(const std::string& file) {
        int count = 0;
        for (const auto& entry : harness_->audio().entries())
            count += entry.op == "play" && entry.file == file;
        return count;
    }
    // Taps the centre of `node` (in world space).
    void tapNode(engine::Node* node) {
        engine::Size size = node->getContentSize();
        harness_->tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
    }

    ClientTestServer server_;
    std::unique_ptr<test::Harness> harness_;
    MenuHost* host_ = nullptr;  // owned by HostBridge
};
