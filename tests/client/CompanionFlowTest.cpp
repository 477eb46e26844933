// The whole start-up flow against the companion server on ephemeral ports: the reply lands in
// Util, the pictures in the writable directory, the reports in the server's database.

#include <filesystem>
#include <fstream>

#include "ClientFixture.h"
#include "TestPicture.h"
#include "server/CompanionServer.h"

namespace fs = std::filesystem;

namespace {

// Runs the client against the real companion server. SetUp only writes the server's files; each
// test calls startCompanion() itself, which also points the client at the ports the server
// received.
class CompanionFlowTest : public ClientFixture {
  protected:
    // The base class goes first because it provides the harness whose directory is used here. The
    // companion's files live in a subfolder of it, apart from the pictures the client stores
    // beside them.
    void SetUp() override {
        ClientFixture::SetUp();
        dir_ = harness_->writableDir() + "companion/";
        fs::create_directories(dir_ + "images");
        for (const char* name : {"youtube.png", "more.png", "popup_a.png"})
            std::ofstream(dir_ + "images/" + name, std::ios::binary) << testPng(name);
        // "{base}" is written literally: the server's port is not known until it has started.
        std::ofstream(dir_ + "config.json") << R"({"reply": {
            "status_info": {"use_banner": 0, "use_interstitial": 0, "language": "english",
                            "version_code": 10, "active": 1},
            "youtube_info": {"link": "https://video.example", "img": "{base}/images/youtube.png"},
            "more_info": {"view_order": 1, "package": "com.promo.more",
                          "icon": "{base}/images/more.png"},
            "popup_list": [{"view_order": 1, "package": "com.promo.a", "img_text": "A",
                            "img_url": "{base}/images/", "img": "popup_a.png", "fix_date": 1201}],
            "popup_period": 24, "review_period": 3, "time": 1000000000}})";
    }
    // The client's idle keep-alive connection would hold the server's stop for seconds.
    void stopCompanion() {
        engine::HttpClient::destroyInstance();
        companion_.reset();
    }
    // The server goes before the base class cleans up, since its configuration, data and images
    // lie below the harness's directory.
    void TearDown() override {
        stopCompanion();
        ClientFixture::TearDown();
    }
    // Stopping any earlier server first allows repeated calls within one test, each with another
    // mode.
    void startCompanion(server::InitMode mode = server::InitMode::Normal) {
        stopCompanion();
        server::ServerOptions o;
        // Port 0 lets the system choose a free port, so parallel runs do not collide. The real
        // numbers can be read only after start(), which is why the client's addresses are set
        // last.
        o.initPort = 0;
        o.reportPort = 0;
        o.configFile = dir_ + "config.json";
        o.dataDir = dir_ + "data";
        o.imagesDir = dir_ + "images";
        o.mode = mode;
        companion_ = std::make_unique<server::CompanionServer>(o);
        std::string error;
        ASSERT_TRUE(companion_->start(error)) << error;
        std::string host = "http://127.0.0.1:";
        AppConfig::current().initDataUrl =
            host + std::to_string(companion_->initPort()) + "/rpc/mobile/other/main/init/v2";
        AppConfig::current().reportBaseUrl = host + std::to_string(companion_->reportPort());
    }

    std::string dir_;
    std::unique_ptr<server::CompanionServer> companion_;
};

TEST_F(CompanionFlowTest, StartUpFlowStoresReplyPicturesAndReports) {
    startCompanion();
    startNetwork();
    ASSERT_TRUE(stepUntil([&] { return !results_.empty(); }));
    EXPECT_TRUE(results_[0]);
    EXPECT_EQ(util().activeState, 1);
    EXPECT_EQ(util().latestVersionCode, 10);
    EXPECT_EQ(util().morePackage, "com.promo.more");
    ASSERT_EQ(util().popupInfos.size(), 1u);
    for (const char* name : {"youtube.png", "more.png", "popup_a.png"})
        EXPECT_TRUE(fs::exists(picture(name))) << name;

    rpc().setUserAction("show", "com.funplay.pack", Util::getLanguage(), 1, 0, 0, 0,
                        util().morePackage);
    rpc().setUserAction("click", "com.funplay.pack", Util::getLanguage(), 0, 0, 0, 1,
                        util().popupInfos[0].package);
    ASSERT_TRUE(stepUntil([&] { return companion_->reports().all().size() == 2; }));
    auto reports = companion_->reports().all();
    EXPECT_EQ(reports[0].action, "show");
    EXPECT_EQ(reports[0].package, "com.funplay.pack");
    EXPECT_EQ(reports[0].country, "english");
    EXPECT_EQ(reports[0].home, 1);
    EXPECT_EQ(reports[0].target, "com.promo.more");
    EXPECT_EQ(reports[1].action, "click");
    EXPECT_EQ(reports[1].popup, 1);
    EXPECT_EQ(reports[1].target, "com.promo.a");
    EXPECT_EQ(reports[1].os, "android");
}

TEST_F(CompanionFlowTest, ServerModesReachTheMenuDecision) {
    // Only the first two modes give a usable reply: maintenance turns active to 0 and keeps
    // version 10, and update raises the version to 11. The other three fail and leave both numbers
    // at 0.
    struct Case {
        server::InitMode mode;
        bool result;
        int activeState, versionCode;
    } cases[] = {
        {server::InitMode::Maintenance, true, 0, 10}, {server::InitMode::Update, true, 1, 11},
        {server::InitMode::Empty, false, 0, 0},       {server::InitMode::Broken, false, 0, 0},
        {server::InitMode::Error, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A fresh Util is needed in each row; otherwise the failing modes would still show the
        // numbers from the update row.
        CommonRPC::destroyInstance();
        Util::destroyInstance();
        startCompanion(c.mode);
        // The results pile up across the rows, so the wait is for one more entry than before;
        // testing for a non-empty list would return at once from the second row on.
        size_t before = results_.size();
        startNetwork();
        ASSERT_TRUE(stepUntil([&] { return results_.size() > before; }));
        EXPECT_EQ(results_.back(), c.result);
        EXPECT_EQ(util().activeState, c.activeState);
        EXPECT_EQ(util().latestVersionCode, c.versionCode);
    }
}

}  // namespace
