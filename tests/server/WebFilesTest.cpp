// The web build served from the init port: the page, its files with the types a browser needs,
// and no way out of the folder, whatever a path is made of.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "RawConnection.h"
#include "ServerFixture.h"
#include "server/StaticFiles.h"

namespace fs = std::filesystem;

namespace {

// Lays out a web folder inside the fixture's own folder, with a secret file next to it that no
// request may reach. SetUp starts no server: each test does so itself, after adding files or
// choosing other options.
class WebFilesTest : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        web_ = dir_ / "web";
        fs::create_directories(web_ / "sub");
        fs::create_directories(web_ / "empty");
        write(web_ / "index.html", "<title>page</title>");
        write(web_ / "gamepack.js", "script");
        // The length is given because the text begins with a zero byte, at which a plain C string
        // would end and leave the file empty.
        write(web_ / "gamepack.wasm", std::string("\0asm", 4));
        write(web_ / "gamepack.data", "packed");
        write(web_ / "a b+c.txt", "spaced");
        write(web_ / "sub" / "index.html", "sub page");
        write(dir_ / "secret.txt", "secret");
        // The link's name lies inside the web folder but its target outside, so checking the
        // requested path alone would not be enough to refuse it.
        fs::create_symlink(dir_ / "secret.txt", web_ / "outside-link");
    }
    static void write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void startWithWebRoot() {
        start(InitMode::Normal, 0, [this](ServerOptions& o) { o.webRoot = web_.string(); });
    }
    httplib::Client rawClient() {
        auto client = initClient();
        client.set_url_encode(false);  // the paths go out exactly as written
        return client;
    }

    fs::path web_;
};

TEST_F(WebFilesTest, PathsGiveTheirFileOrAreRefused) {
    startWithWebRoot();
    // The defaults let a refused path be listed with its status alone; a null `type` means the
    // content type is not checked.
    struct Case {
        const char* path;
        int status;
        std::string body = {};  // checked when the status is 200
        const char* type = nullptr;
    };
    // Paths that are malformed or climb with ".." expect 400, even /sub/../index.html, whose
    // target would lie inside the folder. Well-formed paths that lead to nothing servable expect
    // 404. Escapes count after decoding: /%2E%2E%2Fsecret.txt is /../secret.txt, %5c is a
    // backslash and /%67amepack.js is /gamepack.js. A "+" in a path stays a plus, so /a%20b+c.txt
    // names the file "a b+c.txt".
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
            // Catches the secret file's content in an error answer, and would also fail if the
            // error page repeated a path with that word in it.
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
    // Checks all four results before any is dereferenced, since a failed request leaves its result
    // empty.
    ASSERT_TRUE(init && show && stats && picture);
    EXPECT_EQ(init->status, 200);
    EXPECT_EQ(show->status, 200);
    EXPECT_EQ(stats->status, 200);
    EXPECT_EQ(picture->body, "PNGDATA");
    // Only the show counts as a report; the init request on the same port must not add one.
    EXPECT_EQ(server_->reports().all().size(), 1u);

    auto post = client.Post("/index.html", "x", "text/plain");
    ASSERT_TRUE(post);
    // A file's path exists but takes no POST, hence 405 and not 404.
    EXPECT_EQ(post->status, 405);
}

// The counterpart of the test before: the init port takes reports only when a web folder is set,
// so without one both the page and the show are 404.
TEST_F(WebFilesTest, WithoutAWebFolderThePortServesNoFiles) {
    start();
    auto page = initClient().Get("/");
    auto show = initClient().Post("/rpc/mobile/advertise/show", kShowBody,
                                  "application/x-www-form-urlencoded");
    ASSERT_TRUE(page && show);
    EXPECT_EQ(page->status, 404);
    EXPECT_EQ(show->status, 404);
}

TEST_F(WebFilesTest, AMissingFolderIsAStartError) {
    // The constructor itself must throw, both for a path that does not exist and for one that is a
    // file, so a wrong folder is noticed before any request.
    EXPECT_THROW(server::StaticFiles((dir_ / "nowhere").string()), std::runtime_error);
    EXPECT_THROW(server::StaticFiles((web_ / "index.html").string()), std::runtime_error);
}

std::string validatorOf(httplib::Client& client, const std::string& path, const char* name) {
    auto res = client.Get(path, {{"Accept-Encoding", "identity"}});
    return res ? res->get_header_value(name) : "";
}

// Revalidation, HEAD and the pre-compressed copy, as a browser asks for them.
TEST_F(WebFilesTest, AnswersFollowTheRequestsConditions) {
    // Placed beside gamepack.js before the server starts. The content is not real gzip data, just
    // a text that can be told apart from "script".
    write(web_ / "gamepack.js.gz", "GZIPPED");
    startWithWebRoot();
    auto client = rawClient();
    // The bodies are compared as sent; a client that tried to unpack "GZIPPED" would fail on it.
    client.set_decompress(false);
    const std::string etag = validatorOf(client, "/gamepack.js", "ETag");
    const std::string date = validatorOf(client, "/gamepack.js", "Last-Modified");
    const std::string gzipTag = [&] {
        auto res = client.Get("/gamepack.js", {{"Accept-Encoding", "gzip"}});
        return res ? res->get_header_value("ETag") : "";
    }();
    ASSERT_FALSE(etag.empty());
    ASSERT_FALSE(date.empty());
    EXPECT_NE(gzipTag, etag) << "the two encodings are two representations";
    struct Case {
        const char* what;
        const char* method;
        const char* path;
        httplib::Headers headers;
        int status;
        std::string body;
        // get_header_value gives "" for an absent header, so the default asserts that no
        // Content-Encoding was sent.
        const char* encoding = "";
    };
    // "gzip;q=0" names gzip only to refuse it, and there is no br copy, so the plain file is due.
    // gamepack.data has no .gz beside it and goes out plain even when gzip is accepted. A matching
    // tag gives 304 with an empty body, also when it is the second in a list, and each encoding is
    // matched against its own tag: the gzip copy's 304 still names its encoding.
    const Case cases[] = {
        {"plain", "GET", "/gamepack.js", {{"Accept-Encoding", "identity"}}, 200, "script"},
        {"gzip taken",
         "GET",
         "/gamepack.js",
         {{"Accept-Encoding", "gzip, deflate, br"}},
         200,
         "GZIPPED",
         "gzip"},
        {"gzip refused",
         "GET",
         "/gamepack.js",
         {{"Accept-Encoding", "gzip;q=0, br"}},
         200,
         "script"},
        {"no .gz beside", "GET", "/gamepack.data", {{"Accept-Encoding", "gzip"}}, 200, "packed"},
        {"current copy",
         "GET",
         "/gamepack.js",
         {{"If-None-Match", etag}, {"Accept-Encoding", "identity"}},
         304,
         ""},
        {"one of several tags",
         "GET",
         "/gamepack.js",
         {{"If-None-Match", "\"x\", " + etag}, {"Accept-Encoding", "identity"}},
         304,
         ""},
        {"current gzip copy",
         "GET",
         "/gamepack.js",
         {{"If-None-Match", gzipTag}, {"Accept-Encoding", "gzip"}},
         304,
         "",
         "gzip"},
        {"old copy",
         "GET",
         "/gamepack.js",
         {{"If-None-Match", "\"old\""}, {"Accept-Encoding", "identity"}},
         200,
         "script"},
        {"same date",
         "GET",
         "/gamepack.js",
         {{"If-Modified-Since", date}, {"Accept-Encoding", "identity"}},
         304,
         ""},
        {"head", "HEAD", "/gamepack.js", {{"Accept-Encoding", "identity"}}, 200, ""},
    };
    for (const Case& c : cases) {
        auto res = std::string(c.method) == "HEAD" ? client.Head(c.path, c.headers)
                                                   : client.Get(c.path, c.headers);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what;
        EXPECT_EQ(res->body, c.body) << c.what;
        EXPECT_EQ(res->get_header_value("Content-Encoding"), c.encoding) << c.what;
        // "no-cache" lets a browser keep the file but makes it ask again before each use, which is
        // what brings the 304 cases about; so it is expected on those answers too.
        EXPECT_EQ(res->get_header_value("Cache-Control"), "no-cache") << c.what;
        if (std::string(c.method) == "HEAD") {
            // HEAD has no body but must state the length a GET would send: "script" is 6 bytes.
            EXPECT_EQ(res->get_header_value("Content-Length"), "6") << c.what;
        }
    }
    auto post = client.Post("/gamepack.js", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    EXPECT_EQ(post->get_header_value("Allow"), "GET, HEAD");
    // The same 405 and Allow list are expected from a route that is not a file.
    auto stats = client.Delete("/stats");
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->status, 405);
    EXPECT_EQ(stats->get_header_value("Allow"), "GET, HEAD");
}

// A GET of `path` from a client whose socket takes little at a time, with `readPause` between
// reads of 16 KiB, until the server closes the connection.
std::string slowGet(int port, const std::string& path, std::chrono::milliseconds readPause) {
    RawConnection c("127.0.0.1", port);
    // A small receive buffer fills quickly, so the server's sending is held to the pace of the
    // reads below.
    int small = 16 * 1024;
    setsockopt(c.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    c.send("GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n");
    std::string got;
    char piece[16 * 1024];
    // Ends when recv gives 0 at the close or a negative value on an error, so the result may be
    // cut short and the caller has to check its length.
    for (ssize_t n; (n = recv(c.fd(), piece, sizeof piece, 0)) > 0;) {
        got.append(piece, size_t(n));
        std::this_thread::sleep_for(readPause);
    }
    return got;
}

// Cuts at the first blank line, the end of the headers, so the same four bytes inside a binary
// body do no harm. An answer without complete headers gives "".
std::string bodyOf(const std::string& answer) {
    const size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? "" : answer.substr(end + 4);
}

// Receiving a request has a deadline, sending the answer does not: slow readers get the whole
// file long after the request deadline, while one that stops reading is dropped.
TEST_F(WebFilesTest, SlowReadersGetTheWholeFileAndStalledOnesAreDropped) {
    // The file must be larger than what the socket buffers of both ends can hold, or the server
    // could finish sending to a client that reads nothing.
    std::string big(4 * 1024 * 1024, '\0');
    // A fixed seed gives the same bytes on each run, and random content shows up a lost, repeated
    // or misplaced piece that a uniform file would hide.
    std::mt19937 random(7);
    for (char& c : big)
        c = static_cast<char>(random());
    write(web_ / "gamepack-games.data", big);
    start(InitMode::Normal, 0, [this](ServerOptions& o) {
        o.webRoot = web_.string();
        // Reading 4 MiB in pieces of at most 16 KiB takes at least 256 reads, and 256 pauses of 3
        // ms make 768 ms, so each slow reader is well past this deadline before it has the whole
        // file.
        o.requestDeadlineMs = 200;
        o.sendIdleMs = 1500;  // far above a busy machine's pauses between two reads
    });
    std::vector<std::future<std::string>> readers;
    for (int i = 0; i < 4; ++i)
        readers.push_back(std::async(std::launch::async, [this] {
            return slowGet(server_->initPort(), "/gamepack-games.data",
                           std::chrono::milliseconds(3));
        }));
    for (auto& reader : readers) {
        const std::string answer = reader.get();
        EXPECT_EQ(answer.rfind("HTTP/1.1 200 ", 0), 0u);
        // Compared inside EXPECT_TRUE so that a failure prints two sizes and not megabytes of
        // random bytes.
        EXPECT_TRUE(bodyOf(answer) == big)
            << bodyOf(answer).size() << " of " << big.size() << " bytes";
    }

    // This client sends its request and then reads nothing, so once the buffers are full the
    // server can make no progress.
    RawConnection stalled("127.0.0.1", server_->initPort());
    int small = 16 * 1024;
    setsockopt(stalled.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    stalled.send("GET /gamepack-games.data HTTP/1.1\r\nHost: x\r\n\r\n");
    // Twice the sendIdleMs of 1500, so the server has time to give up before the first read.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));  // past the idle time
    bool closed = false;
    // Drains what was already in the buffers and then meets the close; a reset connection counts
    // as closed too.
    const std::string answer = stalled.receiveUntilClosed(std::chrono::seconds(5), &closed);
    EXPECT_TRUE(closed);
    // A complete body would mean the server had kept waiting for the stalled client instead of
    // dropping it.
    EXPECT_LT(bodyOf(answer).size(), big.size());
}

}  // namespace
