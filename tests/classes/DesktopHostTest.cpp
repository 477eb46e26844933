// The desktop host bridge: answers from the options, every call reported, pictures saved
// only under plain names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/AppConfig.h"
#include "Classes/Util.h"
#include "engine/base/Application.h"
#include "harness/Harness.h"
#include "host/DesktopHost.h"

using host::DesktopHost;

namespace {
// One report from the host. The defaulted comparison takes all three strings, so comparing two
// vectors of calls checks method, argument, result and order together.
struct Call {
    std::string method, arg, result;
    bool operator==(const Call&) const = default;
};
// gtest picks this up when a comparison fails, so a call prints as getVersionCodeJni() -> 77
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Call& c) {
    return out << c.method << "(" << c.arg << ") -> " << c.result;
}
}  // namespace

class DesktopHostTest : public ::testing::Test {
  protected:
    // The harness member is built before this body runs, so the Util made later in a test starts
    // fresh on top of it.
    DesktopHostTest() { Util::destroyInstance(); }
    // This body runs before calls and h are destroyed. The installed host holds a callback that
    // captures this and writes to calls, so it must be replaced while both still exist.
    ~DesktopHostTest() override {
        HostBridge::install(nullptr);
        Util::destroyInstance();
    }
    // Call this before the first bridge call of a test. The pictures folder is overwritten here,
    // so a picturesDir passed in the options has no effect.
    void install(DesktopHost::Options options) {
        options.picturesDir = pictures();
        HostBridge::install(std::make_unique<DesktopHost>(
            std::move(options),
            [this](const std::string& m, const std::string& a, const std::string& r) {
                calls.push_back({m, a, r});
            }));
    }
    // The folder lies under the harness's writable directory, which keeps test pictures out of the
    // user's own folder. It has no closing slash, so the tests add one before a file name.
    std::string pictures() const { return h.writableDir() + "pictures"; }

    test::Harness h;
    std::vector<Call> calls;
};

TEST_F(DesktopHostTest, EveryBridgeCallIsReportedWithItsHostMethodName) {
    install({.offline = false, .versionCode = 77, .packageId = "com.example.pack"});
    Util* util = Util::getInstance();
    // These two values come back as the arguments of the banner and interstitial reports below: 2
    // and 1.
    util->useBanner = 2;
    util->useInterstitial = 1;
    EXPECT_FALSE(Util::isWifiConnected());
    EXPECT_TRUE(Util::isNetWorkConnected());
    EXPECT_EQ(Util::getVersionCode(), 77);
    EXPECT_EQ(Util::getPackageID(), "com.example.pack");
    Util::pauseMusic();
    Util::resumeMusic();
    Util::moveYoutube("https://video.example/watch?v=1");
    Util::move_app("com.example.other");
    Util::openNativeWebView("https://www.example/privacy.html");
    util->initBanner();
    util->initInterstitial();
    Util::updateApp();

    // The list is in call order. A call without an answer has an empty result, and move_app turns
    // the bare package id into a market link before it reaches the host.
    const std::vector<Call> expected = {
        {"isWifiConnectedJNI", "", "false"},
        {"isNetWorkConnectedJNI", "", "true"},
        {"getVersionCodeJni", "", "77"},
        {"getPackageID", "", "com.example.pack"},
        {"pauseMusicJni", "", ""},
        {"resumeMusicJni", "", ""},
        {"moveYoutubeJni", "https://video.example/watch?v=1", ""},
        {"moveAppStoreJNI", "market://details?id=com.example.other", ""},
        {"showWebViewJNI", "https://www.example/privacy.html", ""},
        {"initBannerJNI", "2", ""},
        {"initInterstitialJNI", "1", ""},
        {"forceUpdateAppJNI", "", ""},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(h.logContains("host: showWebViewJNI https://www.example/privacy.html"));
    EXPECT_TRUE(h.logContains(">>>> Send JNI Update"));
    // An update request is reported and logged, but it must not set a failing exit code.
    EXPECT_EQ(engine::Application::exitCode(), 0);
}

TEST_F(DesktopHostTest, OfflineAndDefaultVersionCode) {
    // With no versionCode given, the answer falls back to the one in the app's configuration.
    install({.offline = true});
    EXPECT_FALSE(Util::isNetWorkConnected());
    EXPECT_EQ(Util::getVersionCode(), AppConfig::current().appVersionCode);
}

TEST_F(DesktopHostTest, SavesAPictureFromTheWritableDirectoryIntoThePicturesFolder) {
    install({});
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the save reads them.
    std::ofstream(h.writableDir() + "sketchbook_1.jpg") << "jpeg bytes";
    EXPECT_TRUE(Util::savePhotoZoneImageJNI1("sketchbook_1.jpg"));
    std::ifstream copy(pictures() + "/sketchbook_1.jpg");
    std::string text((std::istreambuf_iterator<char>(copy)), {});
    EXPECT_EQ(text, "jpeg bytes");
    EXPECT_FALSE(Util::savePhotoZoneImageJNI1("missing.jpg"));
    // A failed save is reported too, with false as its result.
    EXPECT_EQ(calls.front(), (Call{"savePhotoZoneImage", "sketchbook_1.jpg", "true"}));
    EXPECT_EQ(calls.back(), (Call{"savePhotoZoneImage", "missing.jpg", "false"}));
}

// Saved names repeat (1:11:05 and 11:01:05 give the same digits): the older pictures stay.
TEST_F(DesktopHostTest, ASecondPictureOfTheSameNameIsKeptBesideTheFirst) {
    install({});
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // The source file is overwritten on each round, so the distinct bytes show which save made
    // which copy.
    for (const char* bytes : {"first", "second", "third"}) {
        std::ofstream(h.writableDir() + "sketchbook_202611115.jpg") << bytes;
        EXPECT_TRUE(Util::savePhotoZoneImageJNI1("sketchbook_202611115.jpg"));
    }
    // The first copy keeps the plain name. Later ones get a number before the extension, counting
    // from 2.
    EXPECT_EQ(read(pictures() + "/sketchbook_202611115.jpg"), "first");
    EXPECT_EQ(read(pictures() + "/sketchbook_202611115_2.jpg"), "second");
    EXPECT_EQ(read(pictures() + "/sketchbook_202611115_3.jpg"), "third");
}

TEST_F(DesktopHostTest, RefusesNamesThatCouldLeaveTheWritableDirectory) {
    install({});
    std::ofstream(h.writableDir() + "settings.json") << "{}";
    // The last name is built with its length, 10, because a plain literal would end at the zero
    // byte: 5 characters, the zero, then 4 more.
    const std::string names[] = {"../settings.json",
                                 "/etc/passwd",
                                 "a/b.jpg",
                                 "a\\b.jpg",
                                 "..",
                                 ".",
                                 "",
                                 std::string("x.jpg\0.png", 10)};
    for (const std::string& name : names) {
        // The rule is checked on its own and again through the bridge, so a save path that skipped
        // it would fail here.
        EXPECT_FALSE(DesktopHost::isPlainFileName(name)) << name;
        EXPECT_FALSE(Util::savePhotoZoneImageJNI1(name)) << name;
    }
    EXPECT_TRUE(DesktopHost::isPlainFileName("sketchbook_2026.jpg"));
    // Saving under just the last part of a refused path would also be wrong, so no such file may
    // appear.
    EXPECT_FALSE(std::filesystem::exists(pictures() + "/passwd"));
}

TEST_F(DesktopHostTest, OnlyWebAndStoreLinksMayBeOpened) {
    struct Case {
        const char* link;
        bool openable;
    };
    // The scheme at the start decides: http, https and market pass, while other schemes, text
    // without a scheme and the empty string are refused.
    for (Case c : {Case{"https://www.example/a", true}, Case{"http://x", true},
                   Case{"market://details?id=a.b", true}, Case{"file:///etc/passwd", false},
                   Case{"--help", false}, Case{"javascript:alert(1)", false}, Case{"", false}}) {
        EXPECT_EQ(DesktopHost::isOpenableLink(c.link), c.openable) << c.link;
    }
}

TEST_F(DesktopHostTest, PicturesFolderDefaultsUnderHome) {
    // The host is built directly, without a report callback, since just its folder is asked for.
    DesktopHost host({});
    const char* home = std::getenv("HOME");
    // Where HOME is unset or empty there is no expected path to compare, so the default goes
    // unchecked.
    if (home && *home) {
        EXPECT_EQ(host.picturesDir(), std::string(home) + "/Pictures/");
    }
    // A closing slash is added to a folder given without one.
    EXPECT_EQ(DesktopHost({.picturesDir = "/tmp/p"}).picturesDir(), "/tmp/p/");
}
