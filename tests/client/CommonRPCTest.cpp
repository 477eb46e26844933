/*
 * Drives the start-up request through a local HTTP server and checks what becomes of the reply:
 * values in Util, ad set-up calls on the host, and promotion pictures on disk. A flow posts the
 * init request, reads the JSON, queues the picture URLs, downloads those not yet stored and then
 * calls back with success or failure. Pictures are optional: one that is missing, damaged or badly
 * named is skipped without failing the flow. Network replies take effect only while the harness
 * steps frames, so tests wait with runFlow() or stepUntil(). Util, CommonRPC and the server's
 * request list last for a whole test, so a second flow sees what the first one left.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "ClientFixture.h"
#include "TestPicture.h"
#include "support/ClosedPort.h"

namespace fs = std::filesystem;

namespace {

using testsupport::closedPort;

// Binary mode keeps the bytes unchanged. A file that can't be opened gives an empty string, so
// comparing the result with a real picture also shows that the file exists.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The search goes on after the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

class CommonRPCTest : public ClientFixture {
  protected:
    // A reply with every member; "{img}" stands for the test server's picture folder.
    std::string fullReply() const {
        // Two gaps are deliberate test input: more_info and the second popup have no "apple_id",
        // for which the package name must stand in. The second date has a fraction, to show that
        // dates are read as floating-point numbers.
        std::string reply = R"({
          "status_info": {"use_banner": 1, "use_interstitial": 2, "language": "english",
                          "version_code": 12, "active": 1},
          "youtube_info": {"link": "https://video.example/kids", "img": "{img}youtube.png"},
          "more_info": {"view_order": 4, "package": "com.promo.more", "icon": "{img}more.png"},
          "popup_list": [
            {"view_order": 1, "package": "com.promo.a", "apple_id": "id111",
             "img_text": "First", "img_url": "{img}", "img": "popup_a.png", "fix_date": 1201},
            {"view_order": 2, "package": "com.promo.b", "img_text": "Second",
             "img_url": "{img}", "img": "popup_b.png", "fix_date": 1202.5}
          ],
          "popup_period": 24, "review_period": 3, "time": 1000000000
        })";
        replaceAll(reply, "{img}", server_.url("/img/"));
        return reply;
    }
    // Each picture is made from its own name, so a test can build the same bytes again and compare
    // them with the stored file.
    void serveAllPictures() {
        for (const char* name : {"youtube.png", "more.png", "popup_a.png", "popup_b.png"})
            server_.addPicture(name, testPng(name));
    }
};

TEST_F(CommonRPCTest, InitRequestBodyIsThePackageOsAndLanguage) {
    // The space matters: a body of just "{}" counts as a failed request, while "{ }" is an empty
    // but usable reply.
    ASSERT_TRUE(runFlow("{ }"));
    auto received = server_.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/init");
    // The package comes from CountingHost, and the language from the "is_korean" value of 0 that
    // the fixture stored.
    EXPECT_EQ(received[0].body, "package_name=com.funplay.pack&os=android&language=english");
}

TEST_F(CommonRPCTest, FullReplyIsStoredMemberByMember) {
    serveAllPictures();
    std::string reply = fullReply();
    // The result arrives only after the picture queue has been worked through, so files and flags
    // can be checked straight after this line.
    ASSERT_TRUE(runFlow(reply));
    EXPECT_TRUE(lastResult());
    EXPECT_TRUE(harness_->logContains(">>>>> onHttpInitResultData , RPC_RESULT\n" + reply));

    Util& u = util();
    EXPECT_EQ(u.useBanner, 1);
    EXPECT_EQ(u.useInterstitial, 2);
    EXPECT_EQ(u.serverLanguage, "english");
    EXPECT_EQ(u.latestVersionCode, 12);
    EXPECT_EQ(u.activeState, 1);
    EXPECT_EQ(u.youtubeLink, "https://video.example/kids");
    EXPECT_EQ(u.youtubeImageUrl, pictureUrl("youtube.png"));
    EXPECT_EQ(u.moreViewOrder, 4);
    EXPECT_EQ(u.morePackage, "com.promo.more");
    EXPECT_EQ(u.moreAppleId, "com.promo.more");  // absent: the package again
    EXPECT_EQ(u.moreIconUrl, pictureUrl("more.png"));
    ASSERT_EQ(u.popupInfos.size(), 2u);
    const PopupInfo& a = u.popupInfos[0];
    EXPECT_EQ(a.viewOrder, 1);
    EXPECT_EQ(a.package, "com.promo.a");
    EXPECT_EQ(a.appleId, "id111");
    EXPECT_EQ(a.imgText, "First");
    // Folder and file name are stored apart; the download joins them, as the request paths further
    // down show.
    EXPECT_EQ(a.imgUrl, server_.url("/img/"));
    EXPECT_EQ(a.img, "popup_a.png");
    EXPECT_EQ(a.fixDate, 1201.0f);
    EXPECT_EQ(u.popupInfos[1].appleId, "com.promo.b");
    EXPECT_EQ(u.popupInfos[1].fixDate, 1202.5f);
    EXPECT_EQ(u.popupSettingTime, 1201.0f);  // the first non-zero date
    EXPECT_EQ(u.popupPeriod, 24);
    EXPECT_EQ(u.reviewPeriod, 3);
    // An exact comparison is fine here: 1000000000 is 1953125 x 512, and 1953125 fits in a float's
    // 24-bit mantissa.
    EXPECT_EQ(u.serverTime, 1000000000.0f);
    EXPECT_EQ(host_->banners, 1);
    EXPECT_EQ(host_->interstitials, 1);

    // The pictures, one request each (a few at a time: in any order), each file and flag
    // stored.
    std::multiset<std::string> gets;
    // Only GET requests are collected, which leaves out the init POST. A multiset keeps
    // duplicates, so a picture fetched twice would fail the comparison.
    for (const auto& r : server_.received())
        if (r.method == "GET") gets.insert(r.path);
    EXPECT_EQ(gets, (std::multiset<std::string>{"/img/youtube.png", "/img/more.png",
                                                "/img/popup_a.png", "/img/popup_b.png"}));
    for (const char* name : {"youtube.png", "more.png", "popup_a.png", "popup_b.png"}) {
        EXPECT_EQ(readFile(picture(name)), testPng(name));
        EXPECT_TRUE(settings().getBoolForKey(name, false)) << name;
    }
    EXPECT_TRUE(rpc().imageDownloadQueue.empty());
    // The flags were flushed: a fresh store reads them back.
    engine::SettingsStore::destroyInstance();
    EXPECT_TRUE(settings().getBoolForKey("popup_b.png", false));
}

// A missing section keeps what the last reply set, but the three top-level numbers are read every
// time and fall to 0 when absent. The second flow makes the difference visible because the first
// one filled everything.
TEST_F(CommonRPCTest, EmptyObjectKeepsMembersAndZeroesTheSchedule) {
    serveAllPictures();
    ASSERT_TRUE(runFlow(fullReply()));
    ASSERT_TRUE(runFlow("{ }"));
    EXPECT_TRUE(lastResult());
    Util& u = util();
    EXPECT_EQ(u.activeState, 1);
    EXPECT_EQ(u.latestVersionCode, 12);
    EXPECT_EQ(u.youtubeLink, "https://video.example/kids");
    EXPECT_EQ(u.morePackage, "com.promo.more");
    EXPECT_EQ(u.popupInfos.size(), 2u);
    EXPECT_EQ(u.popupPeriod, 0);
    EXPECT_EQ(u.reviewPeriod, 0);
    EXPECT_EQ(u.serverTime, 0.0f);
    EXPECT_EQ(host_->banners, 2);  // switches applied again from the kept values
}

// Rows of the reply format's edge cases: a reply, then what one member holds.
TEST_F(CommonRPCTest, ReplyEdgeCases) {
    struct Case {
        const char* name;
        const char* reply;
        std::function<void(Util&, CommonRPC&)> check;
    } cases[] = {
        {"status without active means maintenance",
         R"({"status_info": {"use_banner": 0, "version_code": 10}})",
         [](Util& u, CommonRPC&) {
             // A present status section is read as a whole: without "active" the state is 0,
             // although the version beside it is stored.
             EXPECT_EQ(u.activeState, 0);
             EXPECT_EQ(u.latestVersionCode, 10);
         }},
        {"null language is korean", R"({"status_info": {"active": 1, "language": null}})",
         [](Util& u, CommonRPC&) { EXPECT_EQ(u.serverLanguage, "korean"); }},
        {"missing language is korean", R"({"status_info": {"active": 1}})",
         [](Util& u, CommonRPC&) { EXPECT_EQ(u.serverLanguage, "korean"); }},
        {"element without picture is dropped",
         R"({"popup_list": [{"package": "p", "img_url": "http://h/", "img": "", "fix_date": 7}]})",
         [](Util& u, CommonRPC& rpc) {
             // Without a picture name the record is not kept and nothing is queued for download.
             EXPECT_TRUE(u.popupInfos.empty());
             EXPECT_TRUE(rpc.imageDownloadQueue.empty());
             EXPECT_EQ(u.popupSettingTime, 7.0f);  // its date counts all the same
         }},
        {"first non-zero date wins",
         R"({"popup_list": [{"fix_date": 0}, {"fix_date": 1201}, {"fix_date": 1500}]})",
         [](Util& u, CommonRPC&) { EXPECT_EQ(u.popupSettingTime, 1201.0f); }},
        {"dates above 2^24 round to the nearest float",
         R"({"popup_list": [{"fix_date": 16777217}], "time": 1608000000123})",
         [](Util& u, CommonRPC&) {
             // 16777217 is 2^24 + 1 and lies midway between the floats 16777216 and 16777218; the
             // tie goes to the even one, 16777216.
             EXPECT_EQ(u.popupSettingTime, 16777216.0f);
             // Floats of this size are 131072 apart, so the expected value has to go through the
             // same rounding and can't be compared as an integer.
             EXPECT_EQ(u.serverTime, static_cast<float>(1608000000123.0));
         }},
        {"null sections leave members unchanged",
         R"({"status_info": null, "youtube_info": null, "more_info": null, "popup_list": null})",
         [](Util& u, CommonRPC&) {
             // Unlike a section without a language, which gives "korean", a null section is not
             // read at all, and the initial empty string stays.
             EXPECT_EQ(u.serverLanguage, "");
             EXPECT_EQ(u.activeState, 0);
         }},
        {"null strings are empty",
         R"({"more_info": {"package": null, "icon": null, "apple_id": null, "view_order": null}})",
         [](Util& u, CommonRPC& rpc) {
             EXPECT_EQ(u.morePackage, "");
             // The package stands in for a missing id, and here the package is empty as well.
             EXPECT_EQ(u.moreAppleId, "");
             EXPECT_TRUE(rpc.imageDownloadQueue.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replies leave absent members alone, so without new objects each row would still see the
        // values of the row before.
        CommonRPC::destroyInstance();
        Util::destroyInstance();
        ASSERT_TRUE(runFlow(c.reply));
        EXPECT_TRUE(lastResult());
        c.check(util(), rpc());
    }
}

// Replies that cannot configure the app report failure and store nothing.
TEST_F(CommonRPCTest, FailedRequestsReportFalse) {
    struct Case {
        const char* name;
        std::string body;
        int status;
    } cases[] = {
        {"empty body", "", 200},
        {"two bytes", "{}", 200},
        {"server error", R"({"status_info": {"active": 1}})", 500},
        {"not found", R"({"status_info": {"active": 1}})", 404},
        {"invalid json", R"({"status_info": {"active": 1)", 200},
        {"not an object", R"(["status_info"])", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 500 and 404 rows carry a body that would set the state to 1, so reading it in spite
        // of the status would show up below. Util is kept between rows, so a value stored by one
        // row also fails the later ones.
        ASSERT_TRUE(runFlow(c.body, c.status));
        EXPECT_FALSE(lastResult());
        EXPECT_EQ(util().activeState, 0);
    }
    EXPECT_EQ(server_.countGets(), 0);
}

// No server answers at all here, so the failure has to come from the connection itself instead of
// from a status or a body.
TEST_F(CommonRPCTest, RefusedConnectionReportsFalse) {
    AppConfig::current().initDataUrl =
        "http://127.0.0.1:" + std::to_string(closedPort()) + "/rpc/mobile/other/main/init/v2";
    startNetwork();
    ASSERT_TRUE(stepUntil([&] { return !results_.empty(); }));
    EXPECT_FALSE(results_[0]);
}

// A server that never finishes its answer ends in the engine's time-out, not in a menu that
// waits for ever.
TEST_F(CommonRPCTest, StalledServerTimesOutAsFailure) {
    // Far below the server's 30 s delay, so the client's limit is what ends the request. The delay
    // does not hold up the end of the test, because the server's destructor wakes the waiting
    // handler.
    engine::HttpClient::getInstance()->setReadTimeout(std::chrono::milliseconds(300));
    server_.setInitDelay(std::chrono::seconds(30));
    startNetwork();
    ASSERT_TRUE(stepUntil([&] { return !results_.empty(); }));
    EXPECT_FALSE(results_[0]);
}

TEST_F(CommonRPCTest, LatestCallbackReplacesTheEarlierOne) {
    server_.setInitReply("{ }");
    std::vector<std::string> told;
    rpc().startNetwork([&](bool) { told.push_back("first"); });
    // Set while the request is still under way: the reply is handled in a later frame, so the
    // first callback must never hear of it.
    rpc().setCallback([&](bool ok) { told.push_back(ok ? "second:true" : "second:false"); });
    ASSERT_TRUE(stepUntil([&] { return !told.empty(); }));
    EXPECT_EQ(told, std::vector<std::string>{"second:true"});
}

TEST_F(CommonRPCTest, ExistingPicturesAreNotFetchedAgain) {
    // The content is no picture at all; that a file of this name exists is enough to leave the URL
    // out.
    for (const char* name : {"one.png", "two.png"})
        std::ofstream(picture(name)) << "old";
    rpc().imageDownloadQueue = {pictureUrl("one.png"), pictureUrl("two.png")};
    // The callback is set without startNetwork(), so no init request goes out and the server's
    // list can be expected to stay empty.
    rpc().setCallback([this](bool ok) { results_.push_back(ok); });
    rpc().requestImageDownload();
    EXPECT_EQ(results_, std::vector<bool>{true});  // at once, without any request
    EXPECT_TRUE(rpc().imageDownloadQueue.empty());
    harness_->frames(2);
    EXPECT_TRUE(server_.received().empty());
}

// A promotion picture is not essential: one that fails is skipped with a log line, the flow
// still succeeds, and the next start asks for it again.
TEST_F(CommonRPCTest, FailedPicturesAreSkippedAndTriedAgainNextTime) {
    server_.addPicture("a.png", testPng("a"));
    // An error page sent with status 200 and a picture's name, so only the bytes can give it away.
    server_.addPicture("html.png", "<html>not found</html>");
    std::string big = testPng("big");
    server_.addPicture("huge.png", big);
    std::string reply = R"({"youtube_info": {"img": "{img}a.png"},
                            "more_info": {"package": "p", "icon": "{img}b.png"},
                            "popup_list": [{"img_url": "{img}", "img": "html.png"},
                                           {"img_url": "{img}", "img": "huge.png"},
                                           {"img_url": "{img}", "img": "c.png"}]})";
    replaceAll(reply, "{img}", server_.url("/img/"));
    // A header that claims 20000 x 20000 pixels.
    for (int i = 0; i < 4; ++i) {
        // In a PNG the width starts at byte 16 and the height at byte 20, both with the highest
        // byte first. 20000 is 0x4E20, so the loop writes 0, 0, 0x4E and 0x20 into each.
        big[16 + size_t(i)] = char(uint32_t(20000) >> (24 - 8 * i));
        big[20 + size_t(i)] = char(uint32_t(20000) >> (24 - 8 * i));
    }
    server_.addPicture("huge.png", big);
    ASSERT_TRUE(runFlow(reply));
    EXPECT_TRUE(lastResult());
    EXPECT_EQ(readFile(picture("a.png")), testPng("a"));
    for (const char* name : {"b.png", "html.png", "huge.png", "c.png"})
        EXPECT_FALSE(fs::exists(picture(name))) << name;
    EXPECT_TRUE(rpc().imageDownloadQueue.empty());
    EXPECT_TRUE(
        harness_->logContains("PICTURE SKIPPED :: " + pictureUrl("b.png") + " (status 404)"));
    // Only the beginning of the reason is compared, so its wording may change after "not a".
    EXPECT_TRUE(harness_->logContains("PICTURE SKIPPED :: " + pictureUrl("html.png") + " (not a"));
    EXPECT_TRUE(harness_->logContains("PICTURE SKIPPED :: " + pictureUrl("huge.png") + " (not a"));

    // Two of the four missing pictures are now available. The other two stay bad and must fail
    // again without failing the flow.
    server_.addPicture("b.png", testPng("b"));
    server_.addPicture("c.png", testPng("c"));
    ASSERT_TRUE(runFlow(reply));
    EXPECT_TRUE(lastResult());
    std::multiset<std::string> gets;
    for (const auto& r : server_.received())
        if (r.method == "GET") gets.insert(r.path);
    // Five requests from the first flow and four from the second. "a.png" appears once because it
    // was stored the first time; each skipped picture appears twice.
    EXPECT_EQ(gets, (std::multiset<std::string>{"/img/a.png", "/img/b.png", "/img/html.png",
                                                "/img/huge.png", "/img/c.png", "/img/b.png",
                                                "/img/html.png", "/img/huge.png", "/img/c.png"}));
    for (const char* name : {"b.png", "c.png"})
        EXPECT_TRUE(fs::exists(picture(name))) << name;
}

// A server may list far more popups than a child will ever see: only the first ones count.
TEST_F(CommonRPCTest, ALongPopupListIsCut) {
    server_.servePicturesAnyName(testPng("any"));
    std::string list;
    // Each entry has a name of its own, so no two share a file and the number of downloads equals
    // the number of entries kept.
    for (int i = 0; i < 2000; ++i)
        list += std::string(i ? "," : "") + R"({"img_url": "{img}", "img": "p)" +
                std::to_string(i) + R"(.png", "package": "x"})";
    std::string reply = R"({"popup_list": [)" + list + "]}";
    replaceAll(reply, "{img}", server_.url("/img/"));
    ASSERT_TRUE(runFlow(reply));
    EXPECT_TRUE(lastResult());
    EXPECT_EQ(util().popupInfos.size(), CommonRPC::kMaxPopups);
    EXPECT_EQ(server_.countGets(), int(CommonRPC::kMaxPopups));
}

// A transfer that breaks off leaves no file (not even a partial one) for the next flow to
// take as present.
TEST_F(CommonRPCTest, BrokenDownloadLeavesNoFile) {
    std::string reply = R"({"youtube_info": {"img": "{url}/broken/cut.png"}})";
    // The breaking path lies outside /img/, so the server's root address is inserted here.
    replaceAll(reply, "{url}", server_.url(""));
    ASSERT_TRUE(runFlow(reply));
    EXPECT_TRUE(lastResult()) << "the menu completes without the picture";
    // Looks through the whole directory tree, not just for "cut.png", so a partial file under a
    // temporary name would be found as well.
    for (const auto& entry : fs::recursive_directory_iterator(harness_->writableDir()))
        EXPECT_TRUE(entry.path().filename() == "settings.json" || entry.is_directory())
            << "left behind: " << entry.path();
    EXPECT_TRUE(rpc().imageDownloadQueue.empty());
}

// Status 200 with a body cut short is no picture either.
TEST_F(CommonRPCTest, CutOffPicturesAreNotStored) {
    const std::string png = testPng("whole", 40, 40);
    engine::Image jpeg = engine::Image::blank(40, 40);
    const std::string jpegFile = writable("source.jpg");
    ASSERT_TRUE(jpeg.saveJpeg(jpegFile));
    const std::string jpg = readFile(jpegFile);
    fs::remove(jpegFile);
    // Half of the file: the header is intact, so a check of the first bytes alone would let it
    // through.
    server_.addPicture("png.png", png.substr(0, png.size() / 2));
    // A JPEG finishes with a two-byte end marker, which goes with the last ten bytes.
    server_.addPicture("jpg.png", jpg.substr(0, jpg.size() - 10));
    // A complete JPEG under a ".png" name must be stored unchanged: the content decides, not the
    // ending.
    server_.addPicture("whole.png", jpg);
    std::string reply = R"({"popup_list": [{"img_url": "{img}", "img": "png.png"},
        {"img_url": "{img}", "img": "jpg.png"}, {"img_url": "{img}", "img": "whole.png"}]})";
    replaceAll(reply, "{img}", server_.url("/img/"));
    ASSERT_TRUE(runFlow(reply));
    EXPECT_FALSE(fs::exists(picture("png.png")));
    EXPECT_FALSE(fs::exists(picture("jpg.png")));
    EXPECT_EQ(readFile(picture("whole.png")), jpg);
}

TEST_F(CommonRPCTest, PictureNameCheck) {
    struct Case {
        // A std::string with an explicit length, because one row has a zero byte inside its six
        // characters and a C string would stop there.
        std::string name;
        bool safe;
    } cases[] = {
        {"popup_a.png", true},
        {"a.png?v=2", true},
        {"", false},
        {"a.png/../x", false},
        {"..\\..\\evil.png", false},
        {"..png", false},
        {"..", false},
        {std::string("a\0.png", 6), false},
        {"http://h/x.jpg", false},
    };
    // Separators of either kind, two dots in a row and zero bytes are all refused, and so is an
    // empty name. "..png" is refused for its two dots although it has no separator, and the ".jpg"
    // address because, without ".png", the whole input serves as the name.
    for (const Case& c : cases)
        EXPECT_EQ(CommonRPC::isSafePictureName(c.name), c.safe) << c.name;
}

// Names derived from server URLs that would leave the writable directory are never written;
// the queue goes on as for a file that cannot be created.
TEST_F(CommonRPCTest, UnsafePictureNamesAreSkipped) {
    // Any other picture name gets an answer too, so a refused name is missing because it was never
    // asked for and not because of a 404.
    server_.servePicturesAnyName("EVIL");
    server_.addPicture("good.png", testPng("good"));
    std::string reply = R"({"youtube_info": {"img": "{img}x.png/../../../escape_a.png"},
        "more_info": {"package": "p", "icon": "{img}photo.jpg"},
        "popup_list": [
          {"img_url": "{img}", "img": "..\\..\\escape_b.png"},
          {"img_url": "{img}", "img": "..png"},
          {"img_url": "{img}", "img": "nul\u0000.png"},
          {"img_url": "{img}", "img": "good.png"}]})";
    replaceAll(reply, "{img}", server_.url("/img/"));
    ASSERT_TRUE(runFlow(reply));
    EXPECT_TRUE(lastResult());
    EXPECT_EQ(util().popupInfos.size(), 4u);  // the records stay; only their files are skipped
    EXPECT_EQ(readFile(picture("good.png")), testPng("good"));

    // Paths are collected relative to the writable directory, so the comparison covers its entire
    // content and any unexpected file fails it.
    std::set<std::string> inWritable;
    for (const auto& entry : fs::recursive_directory_iterator(harness_->writableDir()))
        inWritable.insert(fs::relative(entry.path(), harness_->writableDir()).string());
    EXPECT_EQ(inWritable,
              (std::set<std::string>{"promotions", "promotions/good.png", "settings.json"}));
    // The directory path ends with a separator, so the first parent_path() only drops that and the
    // second one moves up a level.
    fs::path parent = fs::path(harness_->writableDir()).parent_path().parent_path();
    // This is where the name "x.png/../../../escape_a.png" would lead from the promotions folder:
    // one step leaves "x.png", one leaves the folder and one leaves the writable directory.
    EXPECT_FALSE(fs::exists(parent / "escape_a.png"));
    EXPECT_FALSE(fs::exists(parent / "escape_b.png"));
    EXPECT_EQ(server_.countGets(), 1);  // nothing fetched that could not be kept
    EXPECT_TRUE(harness_->logContains("UNSAFE IMAGE NAME SKIPPED"));
}

// A loopback port that takes connections (the kernel completes them) and never answers.
class SilentServer {
  public:
    // The port is left at 0, so the kernel picks a free one and getsockname() reads it back. If
    // any call fails, port_ stays 0, which the test checks before using the server.
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::listen(fd_, 64) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// Pictures whose server never answers once held the menu for 30 s each, one after the other.
// Now the queue has one budget: the flow succeeds within it, with what arrived, and the
// pictures it did not reach wait for the next start; the init request is not held up.
TEST_F(CommonRPCTest, HangingPicturesDoNotHoldTheMenuBeyondTheBudget) {
    SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    server_.addPicture("good.png", testPng("good"));
    std::string list;
    // Fills the list exactly to its limit, so no entry is cut and the number of hanging pictures
    // is known: kMaxPopups plus the "more" icon.
    for (size_t i = 0; i < CommonRPC::kMaxPopups; ++i)
        list += std::string(i ? "," : "") + R"({"img_url": "{hang}", "img": "p)" +
                std::to_string(i) + R"(.png", "package": "x"})";
    std::string reply = R"({"youtube_info": {"img": "{img}good.png"},
        "more_info": {"package": "p", "icon": "{hang}more.png"}, "popup_list": [)" +
                        list + "]}";
    replaceAll(reply, "{img}", server_.url("/img/"));
    replaceAll(reply, "{hang}", silent.url("/img/"));
    // Must be set before the flow starts. It keeps the test short, and the 5 s limit below leaves
    // a wide margin for a loaded machine.
    rpc().pictureBudget = std::chrono::milliseconds(800);

    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(runFlow(reply));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(lastResult());
    EXPECT_LT(took, std::chrono::seconds(5)) << "22 hanging pictures held the flow";
    EXPECT_TRUE(fs::exists(picture("good.png")));
    const size_t left = rpc().imageDownloadQueue.size();
    // Of the kMaxPopups + 1 hanging pictures, at most two rounds of kParallelPictures may have
    // been started before the budget ran out; the rest must still be queued.
    EXPECT_GE(left, CommonRPC::kMaxPopups + 1 - 2 * size_t(CommonRPC::kParallelPictures));
    EXPECT_TRUE(harness_->logContains("PICTURES LEFT FOR THE NEXT START"));

    // The next start asks again, each URL once, and its init request is answered at once.
    ASSERT_TRUE(runFlow(reply));
    EXPECT_TRUE(lastResult());
    // What the first flow left and what the second reply lists are the same URLs. Adding them
    // without a check for duplicates would take the queue beyond this number.
    EXPECT_LE(rpc().imageDownloadQueue.size(), CommonRPC::kMaxPopups + 1);
    // Counts requests to the scripted server only; the silent one records nothing. The single GET
    // is "good.png" from the first flow.
    EXPECT_EQ(server_.countGets(), 1) << "a stored picture is not fetched again";
}

// A picture built to inflate far beyond what its header states is refused before it is
// decoded, and never stored; the good picture beside it is.
TEST_F(CommonRPCTest, DecompressionBombIsRefusedAndNotStored) {
    const std::string bomb = bombPng(64, 64, size_t(64) << 20);
    // Makes sure the test input is what it should be: 64 x 64 pixels of 4 bytes are 16384, and
    // with 65536 added the file has to be larger than 81920 bytes, far more than such a picture
    // needs.
    ASSERT_GT(bomb.size(), 64u * 64 * 4 + 64 * 1024);
    server_.addPicture("bomb.png", bomb);
    server_.addPicture("fine.png", testPng("fine", 64, 64));
    std::string reply = R"({"youtube_info": {"img": "{img}bomb.png"},
                            "more_info": {"package": "p", "icon": "{img}fine.png"}})";
    replaceAll(reply, "{img}", server_.url("/img/"));
    ASSERT_TRUE(runFlow(reply));
    EXPECT_TRUE(lastResult());
    EXPECT_FALSE(fs::exists(picture("bomb.png")));
    // The flag under the picture's name is written only for a stored picture, so the key must be
    // absent and not merely false.
    EXPECT_FALSE(settings().hasKey("bomb.png"));
    EXPECT_TRUE(fs::exists(picture("fine.png")));
    EXPECT_TRUE(harness_->logContains("PICTURE SKIPPED :: " + pictureUrl("bomb.png") + " (" +
                                      std::to_string(bomb.size()) + " bytes for 64 x 64 pixels)"));
    // The same check called directly on the bytes: a reason means refusal, an empty string means
    // the picture is accepted.
    EXPECT_FALSE(CommonRPC::pictureProblem({bomb.begin(), bomb.end()}).empty());
    const std::string fine = testPng("fine", 64, 64);
    EXPECT_EQ(CommonRPC::pictureProblem({fine.begin(), fine.end()}), "");
}

// What the worker's check says of each kind of download.
TEST_F(CommonRPCTest, PictureCheckNamesWhatIsWrong) {
    const std::string fine = testPng("fine", 16, 16);
    std::string flipped = fine;
    // Changes one bit in the middle and leaves the length alone, so only a check of the content
    // itself can notice it.
    flipped[fine.size() / 2] = char(flipped[fine.size() / 2] ^ 0x40);
    const struct {
        std::string bytes;
        std::string problem;  // a part of the answer; empty: a picture
    } cases[] = {
        {fine, ""},
        {fine.substr(0, fine.size() / 2), "cut short or damaged"},
        {fine.substr(0, fine.size() - 12), "cut short or damaged"},  // no end chunk
        {flipped, "cut short or damaged"},
        {bombPng(16, 16, size_t(16) << 20), "bytes for 16 x 16 pixels"},
        {"<html>not found</html>", "not a PNG or JPEG"},
    };
    // An empty expectation needs a branch of its own, because searching for an empty string
    // succeeds in any answer.
    for (const auto& c : cases) {
        const std::string problem = CommonRPC::pictureProblem({c.bytes.begin(), c.bytes.end()});
        if (c.problem.empty())
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

// A server picture named like a file the app reads (the child's face in the endings) lands in
// the promotions' own folder and replaces nothing.
TEST_F(CommonRPCTest, APictureNamedLikeAnAppFileReplacesNothing) {
    server_.addPicture("face0_1.png", testPng("stranger"));
    server_.addPicture("settings.json", testPng("stranger"));
    std::string reply = R"({"youtube_info": {"img": "{img}face0_1.png"},
                            "popup_list": [{"img_url": "{img}", "img": "settings.json.png"}]})";
    replaceAll(reply, "{img}", server_.url("/img/"));
    ASSERT_TRUE(runFlow(reply));
    EXPECT_TRUE(lastResult());
    EXPECT_TRUE(fs::exists(picture("face0_1.png")));
    EXPECT_FALSE(fs::exists(writable("face0_1.png")));
    // getFacePath() looks for the file directly in the writable directory. The download went to
    // the promotions folder, so the bare name is returned.
    EXPECT_EQ(Util::getFacePath(1), "face0_1.png") << "the app's own face, not the server's";
    EXPECT_EQ(CommonRPC::picturePath(pictureUrl("face0_1.png")), picture("face0_1.png"));
    // The name taken from this address is "x.png/..", which the name check refuses. The empty path
    // is the sign for that, so callers must test for it before writing.
    EXPECT_EQ(CommonRPC::picturePath("http://h/img/../x.png/.."), "");
}

// The first number is sent as "home" and the last as "popup". The final argument goes out as
// click_package for a click and as popup_package for a shown popup. "country" repeats the language
// passed in, whereas "language" comes from the settings, so the second report holds both korean
// and english.
TEST_F(CommonRPCTest, ReportBodiesInKeyOrder) {
    rpc().setUserAction("click", "com.funplay.pack", "english", 1, 0, 0, 0, "com.promo.more");
    rpc().setUserAction("dismiss", "com.funplay.pack", "english", 1, 0, 0, 0, "x");
    rpc().setUserAction("show", "com.funplay.pack", "korean", 0, 0, 0, 1, "com.promo.a");
    ASSERT_TRUE(stepUntil([&] { return server_.received().size() >= 2; }));
    // Two more frames give a wrongly sent third report the chance to arrive before the count is
    // checked.
    harness_->frames(2);
    auto received = server_.received();
    ASSERT_EQ(received.size(), 2u);  // an unknown action has no report path: nothing sent
    EXPECT_EQ(received[0].path, "/rpc/mobile/advertise/click");
    EXPECT_EQ(received[0].body,
              "banner=0&click_package=com.promo.more&country=english&home=1&list=0&package=com."
              "funplay.pack&popup=0&os=android&language=english");
    EXPECT_EQ(received[1].path, "/rpc/mobile/advertise/show");
    EXPECT_EQ(received[1].body,
              "banner=0&country=korean&home=0&list=0&package=com.funplay.pack&popup=1&popup_"
              "package=com.promo.a&os=android&language=english");
}

TEST_F(CommonRPCTest, ReplyAfterTheClientIsGoneIsDropped) {
    server_.setInitReply(R"({"status_info": {"active": 1}})");
    startNetwork();
    // The request is already on its way, so its reply will come back to an object that no longer
    // exists.
    CommonRPC::destroyInstance();
    // Waits until the reply is really there; without this the test could pass merely because
    // nothing had arrived yet.
    ASSERT_TRUE(engine::HttpClient::getInstance()->waitForResponse(std::chrono::seconds(10)));
    harness_->frames(1);
    EXPECT_TRUE(results_.empty());
    // The reply would have set 1, so 0 shows that it was dropped before reaching Util as well as
    // the callback.
    EXPECT_EQ(util().activeState, 0);
}

}  // namespace
