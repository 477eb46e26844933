#pragma once
// The real client inside the headless harness: a fresh Util and CommonRPC, a host that
// answers a fixed package ID and counts the ad set-up calls, the app's addresses pointed at a
// test server, and English as the stored language (as at every start).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/AppConfig.h"
#include "Classes/CommonRPC.h"
#include "Classes/HostBridge.h"
#include "Classes/Util.h"
#include "ClientTestServer.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "harness/Harness.h"

class CountingHost : public HostBridge {
  public:
    std::string getPackageID() override { return "com.funplay.pack"; }
    void initBanner(int) override { ++banners; }
    void initInterstitial(int) override { ++interstitials; }
    int banners = 0, interstitials = 0;
};

class ClientFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.started());
        harness_ = std::make_unique<test::Harness>();
        harness_->run(engine::Scene::create());
        harness_->settings().setIntegerForKey("is_korean", 0);
        auto host = std::make_unique<CountingHost>();
        host_ = host.get();
        HostBridge::install(std::move(host));
        Util::destroyInstance();
        CommonRPC::destroyInstance();
        AppConfig::current().initDataUrl = server_.url("/init");
        AppConfig::current().reportBaseUrl = server_.url("");
    }
    void TearDown() override {
        CommonRPC::destroyInstance();
        Util::destroyInstance();
        harness_.reset();
        HostBridge::install(nullptr);
        AppConfig::current() = AppConfig{};
    }

    CommonRPC& rpc() { return *CommonRPC::getInstance(); }
    Util& util() { return *Util::getInstance(); }
    engine::SettingsStore& settings() { return harness_->settings(); }
    std::string writable(const std::string& name) const { return harness_->writableDir() + name; }
    // Where a downloaded promotion picture lives: a folder of its own (made here if missing).
    std::string picture(const std::string& name) const {
        std::filesystem::create_directories(harness_->writableDir() + "promotions");
        return harness_->writableDir() + "promotions/" + name;
    }
    std::string pictureUrl(const std::string& name) const { return server_.url("/img/" + name); }

    // Starts a flow whose results are collected in results_.
    void startNetwork() {
        rpc().startNetwork([this](bool ok) { results_.push_back(ok); });
    }
    // Steps the harness, waiting a bounded time for each reply, until `done` holds.
    bool stepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            engine::HttpClient::getInstance()->waitForResponse(std::chrono::milliseconds(50));
            harness_->frames(1);
        }
        return done();
    }
    // Runs one init flow to its result; false when no result arrived in time.
    bool runFlow(const std::string& reply, int status = 200) {
        server_.setInitReply(reply, status);
        size_t before = results_.size();
        startNetwork();
        return stepUntil([&] { return results_.size() > before; });
    }
    bool lastResult() const { return !results_.empty() && results_.back(); }

    ClientTestServer server_;
    std::unique_ptr<test::Harness> harness_;
    CountingHost* host_ = nullptr;  // owned by HostBridge
    std::vector<bool> results_;
};
