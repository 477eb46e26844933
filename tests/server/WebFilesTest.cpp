// The web build served from the init port: the page, its files with the types a browser needs,
// and no way out of the folder, whatever a path is made of.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "ServerFixture.h"
#include "server/StaticFiles.h"

namespace fs = std::filesystem;

namespace {

// Adds a small web folder inside the fixture's folder. The secret file lies beside that folder,
// one ".." away, so a path that got out would find something to show.
class WebFilesTest : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        web_ = dir_ / "web";
        fs::create_directories(web_ / "sub");
        fs::create_directories(web_ / "empty");
        write(web_ / "index.html", "<title>page</title>");
        write(web_ / "gamepack.js", "script");
        // The length is given because the bytes start with a zero, where a plain C string would
        // end and leave the file empty.
        write(web_ / "gamepack.wasm", std::string("\0asm", 4));
        write(web_ / "gamepack.data", "packed");
        write(web_ / "a b+c.txt", "spaced");
        write(web_ / "sub" / "index.html", "sub page");
        write(dir_ / "secret.txt", "secret");
        // The link's own path is inside the web folder and only its target is outside, so checking
        // the text of the path alone would not catch it.
        fs::create_symlink(dir_ / "secret.txt", web_ / "outside-link");
    }
    static void write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void startWithWebRoot() {
        start(InitMode::Normal, 0, [this](ServerOptions& o) { o.webRoot = web_.string(); });
    }
    // Used for the path table, whose escapes, plus sign and backslashes must reach the server's
    // own decoder.
    httplib::Client rawClient() {
        auto client = initClient();
        client.set_url_encode(false);  // the paths go out exactly as written
        return client;
    }

    fs::path web_;
};

TEST_F(WebFilesTest, PathsGiveTheirFileOrAreRefused) {
    startWithWebRoot();
    struct Case {
        const char* path;
        int status;
        std::string body = {};  // checked when the status is 200
        const char* type = nullptr;
    };
    // A path that climbs or can't be decoded gives 400, and a well-formed one with nothing to
    // serve gives 404. Decoding comes before the climbing check: "/%2e%2e/secret.txt" becomes
    // "/../secret.txt" and is refused. "/sub/../index.html" is refused although it would stay
    // inside the folder. "/a%20b+c.txt" finds "a b+c.txt", so a plus stays a plus. "%zz" has no
    // hex digits and "%2" is cut short. "/secret.txt" is looked up under the web folder, where
    // there is no such file.
    const Case cases[] = {
        {"/", 200, "<title>page</title>", "text/html; charset=utf-8"},
        {"/index.html", 200, "<title>page</title>", "text/html; charset=utf-8"},
        {"/?server=http://127.0.0.1:1", 200, "<title>page</title>", "text/html; charset=utf-8"},
        {"/gamepack.wasm", 200, std::string("\0asm", 4), "application/wasm"},
        {"/gamepack.js", 200, "script", "text/javascript; charset=utf-8"},
        {"/gamepack.data", 200, "packed", "application/octet-stream"},
        {"/sub/", 200, "sub page", "text/html; charset=utf-8"},
        {"/sub", 200, "sub page", "text/html; charset=utf-8"},
        {"//gamepack.js", 200, "script", nullptr},
        {"/./gamepack.js", 200, "script", nullptr},
        {"/a%20b+c.txt", 200, "spaced", "text/plain; charset=utf-8"},
        {"/%67amepack.js", 200, "script", nullptr},
        {"/../secret.txt", 400},
        {"/sub/../../secret.txt", 400},
        {"/sub/../index.html", 400},
        {"/%2e%2e/secret.txt", 400},
        {"/%2E%2E%2Fsecret.txt", 400},
        {"/.%2e/secret.txt", 400},
        {"/..%5csecret.txt", 400},
        {"/sub\\..\\..\\secret.txt", 400},
        {"/gamepack.js%00.png", 400},
        {"/%zz", 400},
        {"/%2", 400},
        {"/missing.js", 404},
        {"/sub/missing/", 404},
        {"/empty/", 404},  // a folder without a page is not listed
        {"/outside-link", 404},
        {"/secret.txt", 404},
    };
    auto client = rawClient();
    for (const Case& c : cases) {
        auto res = client.Get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path;
        if (c.status == 200) {
            EXPECT_EQ(res->body, c.body) << c.path;
        } else {
            // Many of the refused paths contain this word themselves, so the check also fails on
            // an error reply that repeats the path.
            EXPECT_EQ(res->body.find("secret"), std::string::npos) << c.path;
        }
        if (c.type) {
            EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
        }
    }
}

// A page loaded from the init port sends its init request and its reports to its own origin.
TEST_F(WebFilesTest, ThePagesPortAlsoAnswersInitAndReports) {
    startWithWebRoot();
    auto client = initClient();
    auto init = client.Post("/rpc/mobile/other/main/init/v2", "package_name=com.app",
                            "application/x-www-form-urlencoded");
    auto show =
        client.Post("/rpc/mobile/advertise/show", kShowBody, "application/x-www-form-urlencoded");
    auto stats = client.Get("/stats");
    auto picture = client.Get("/images/popup.png");
    // The results are checked together before any is read, because a request that got no answer
    // has no reply to look into.
    ASSERT_TRUE(init && show && stats && picture);
    EXPECT_EQ(init->status, 200);
    EXPECT_EQ(show->status, 200);
    EXPECT_EQ(stats->status, 200);
    EXPECT_EQ(picture->body, "PNGDATA");
    // Only the show request may leave a report; the init request and the two reads must not add
    // one.
    EXPECT_EQ(server_->reports().all().size(), 1u);

    // Web files can only be read, so posting to one is answered with 405 and not 404.
    auto post = client.Post("/index.html", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
}

// The init port takes reports only when it also serves the page. Without a web folder the same
// post that succeeds in the test above gets 404.
TEST_F(WebFilesTest, WithoutAWebFolderThePortServesNoFiles) {
    start();
    auto page = initClient().Get("/");
    auto show = initClient().Post("/rpc/mobile/advertise/show", kShowBody,
                                  "application/x-www-form-urlencoded");
    ASSERT_TRUE(page && show);
    EXPECT_EQ(page->status, 404);
    EXPECT_EQ(show->status, 404);
}

// StaticFiles is built directly, with no server started. The first path does not exist and the
// second exists but is a file, and both must throw.
TEST_F(WebFilesTest, AMissingFolderIsAStartError) {
    EXPECT_THROW(server::StaticFiles((dir_ / "nowhere").string()), std::runtime_error);
    EXPECT_THROW(server::StaticFiles((web_ / "index.html").string()), std::runtime_error);
}

}  // namespace
