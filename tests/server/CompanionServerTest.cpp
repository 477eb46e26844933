/*
 * Starts a companion server in the test process and talks to it over HTTP, as the app would:
 * advertise reports go to one port, the init request and pictures to another. Server tests call
 * start() first, send requests through the fixture's clients, then compare the status of the reply
 * with what `server_->reports()` holds. The tests outside the fixture need no server; they check
 * form parsing, the command line and the shortening of text for the log.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ServerFixture.h"
#include "server/CompanionServer.h"
#include "server/FormBody.h"
#include "server/LogText.h"

namespace fs = std::filesystem;
using server::CompanionServer;
using server::InitMode;
using server::ServerOptions;

namespace {

TEST_F(ServerFixture, ReportsLandWithTheirFields) {
    start();
    auto client = reportClient();
    auto show =
        client.Post("/rpc/mobile/advertise/show", kShowBody, "application/x-www-form-urlencoded");
    auto click =
        client.Post("/rpc/mobile/advertise/click", kClickBody, "application/x-www-form-urlencoded");
    ASSERT_TRUE(show && click);
    EXPECT_EQ(show->status, 200);
    EXPECT_EQ(click->status, 200);

    // Read straight after the replies, without waiting: a 200 means that the report is already
    // stored.
    auto reports = server_->reports().all();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].action, "show");
    EXPECT_EQ(reports[0].target, "com.promo");
    EXPECT_EQ(reports[0].home, 1);
    // The body is kept exactly as it came, beside the fields parsed from it.
    EXPECT_EQ(reports[0].body, kShowBody);
    EXPECT_EQ(reports[1].action, "click");
    EXPECT_EQ(reports[1].package, "com.app");
    EXPECT_EQ(reports[1].country, "english");
    EXPECT_GT(reports[1].timeMs, 0);

    auto stats = client.Get("/stats");
    ASSERT_TRUE(stats);
    rapidjson::Document doc;
    doc.Parse(stats->body.c_str());
    ASSERT_TRUE(doc.IsObject());
    // Totals are kept apart by action, so one show and one click give two entries with a count of
    // 1 each.
    ASSERT_EQ(doc["totals"].Size(), 2u);
    EXPECT_EQ(doc["totals"][0]["count"].GetInt(), 1);
}

TEST_F(ServerFixture, MalformedReportsGet400AndStoreNothing) {
    start();
    auto client = reportClient();
    // The bodies fail at different stages: as a form (no equals sign, empty name, bad percent
    // escape), by a repeated name, or by their fields. Adding `home=2` to the valid show body must
    // refuse it, not let one of the two values win. The valid constants sent to each other's path
    // show that the two actions need different fields.
    const std::pair<const char*, std::string> cases[] = {
        {"/rpc/mobile/advertise/show", ""},
        {"/rpc/mobile/advertise/show", "junk"},
        {"/rpc/mobile/advertise/show", "=1&package=a"},
        {"/rpc/mobile/advertise/show", "package=a&package=b"},
        {"/rpc/mobile/advertise/show", std::string(kShowBody) + "&home=2"},
        {"/rpc/mobile/advertise/show",
         "banner=x&country=e&home=1&list=0&package=a&popup=0&popup_package=b&os=a&language=e"},
        {"/rpc/mobile/advertise/show",
         "banner=0&country=e&home=1&list=0&package=a%zz&popup=0&popup_package=b&os=a&language=e"},
        {"/rpc/mobile/advertise/show", kClickBody},  // a click body has no popup_package
        {"/rpc/mobile/advertise/click", kShowBody},
        {"/rpc/mobile/advertise/click", "banner=0&click_package=b'; DROP TABLE reports;--"},
    };
    for (const auto& [path, body] : cases) {
        auto res = client.Post(path, body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res) << body;
        EXPECT_EQ(res->status, 400) << path << " " << body;
    }
    // One check after the loop is enough, since a row left by any of the cases would still be
    // there.
    EXPECT_TRUE(server_->reports().all().empty());
}

TEST_F(ServerFixture, ConcurrentReportsAllLand) {
    start();
    constexpr int kThreads = 20, kEach = 10;
    std::atomic<int> ok{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            // Each thread has its own client, so the requests really overlap instead of queueing
            // on one connection.
            auto client = reportClient();
            for (int i = 0; i < kEach; ++i) {
                auto res = client.Post("/rpc/mobile/advertise/click", kClickBody,
                                       "application/x-www-form-urlencoded");
                // Successes are only counted here, in an atomic because the threads share it; the
                // check follows once all have been joined.
                if (res && res->status == 200) ++ok;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ok.load(), kThreads * kEach);
    // 20 threads with 10 posts each must leave exactly 200 rows, so no report is lost and none is
    // stored twice.
    EXPECT_EQ(server_->reports().all().size(), size_t(kThreads * kEach));
}

// One init mode with the status and body it must produce. `expect` is compared with a short text
// the test builds from the reply: "empty", "invalid", or the active flag and version.
struct ModeCase {
    InitMode mode;
    int status;
    const char* expect;  // how the body must look
};

TEST_F(ServerFixture, EachModeGivesTheReplyItNames) {
    const ModeCase cases[] = {
        {InitMode::Normal, 200, "active=1 version=10"},
        {InitMode::Maintenance, 200, "active=0 version=10"},
        {InitMode::Update, 200, "active=1 version=11"},
        {InitMode::Empty, 200, "empty"},
        {InitMode::Broken, 200, "invalid"},
        {InitMode::Error, 500, "empty"},
    };
    for (const ModeCase& c : cases) {
        start(c.mode);
        auto client = initClient();
        auto res = client.Post("/rpc/mobile/other/main/init/v2",
                               "package_name=com.app&os=android&language=english",
                               "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        std::string seen;
        rapidjson::Document doc;
        // The empty body has to be tested first: RapidJSON reports a parse error for an empty
        // document too, which would make Empty look like Broken.
        if (res->body.empty()) {
            seen = "empty";
        } else if (doc.Parse(res->body.c_str()).HasParseError()) {
            seen = "invalid";
        } else {
            seen = "active=" + std::to_string(doc["status_info"]["active"].GetInt()) +
                   " version=" + std::to_string(doc["status_info"]["version_code"].GetInt());
            EXPECT_TRUE(doc["time"].IsInt64());
            std::string url = std::string(doc["popup_list"][0]["img_url"].GetString());
            // The picture address must carry the port this server really listens on, so it is
            // built from initPort() rather than written out.
            EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(server_->initPort()) + "/images/");
        }
        EXPECT_EQ(seen, c.expect);
        // Ends this mode's server before the next pass starts one of its own.
        server_.reset();
    }
}

TEST_F(ServerFixture, ServesOnlyPlainPictureNames) {
    start();
    auto client = initClient();
    auto good = client.Get("/images/popup.png");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
    EXPECT_EQ(good->body, "PNGDATA");
    // The last path decodes to `../config.json`, which would lead out of the picture directory to
    // the configuration. The exact status is left open; it just must not be 200.
    for (const char* path :
         {"/images/missing.png", "/images/..config.json", "/images/%2e%2e%2fconfig.json"}) {
        auto res = client.Get(path);
        ASSERT_TRUE(res);
        EXPECT_NE(res->status, 200) << path;
    }
}

TEST_F(ServerFixture, DelayedReplyStillArrives) {
    start(InitMode::Normal, 200);
    auto client = initClient();
    // The clock starts before the request is sent, so the whole delay falls inside the measured
    // time. Only a lower bound is checked, because a busy machine may add any amount.
    auto begin = std::chrono::steady_clock::now();
    auto res = client.Post("/rpc/mobile/other/main/init/v2", "package_name=a", "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(200));
}

TEST_F(ServerFixture, APortInUseIsRefused) {
    start();
    ServerOptions o;
    o.initPort = server_->initPort();
    // The report port is left for the system to choose and the data directory is a separate one,
    // so that the init port is what the two servers clash over.
    o.reportPort = 0;
    o.configFile = (dir_ / "config.json").string();
    o.dataDir = (dir_ / "data2").string();
    CompanionServer second(o);
    std::string error;
    EXPECT_FALSE(second.start(error));
    EXPECT_NE(error.find(std::to_string(o.initPort)), std::string::npos) << error;
}

TEST(FormBody, ParsesAndRejects) {
    // A single trailing `&` is accepted and a value may be empty, while an empty pair in the
    // middle (`a=1&&b=2`) is refused below. Both `%20` and `+` decode to a space.
    auto ok = server::FormBody::parse("a=1&b=x%20y&c=&d=p+q&");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->at("b"), "x y");
    EXPECT_EQ(ok->at("c"), "");
    EXPECT_EQ(ok->at("d"), "p q");
    for (const char* bad : {"a", "a=1&&b=2", "=1", "a=%4", "a=%g1", "a=1&a=2"})
        EXPECT_FALSE(server::FormBody::parse(bad)) << bad;
}

TEST(ServerOptions, ParsesTheCommandLine) {
    std::string error;
    auto o = ServerOptions::parse({"--init-port", "0", "--mode", "maintenance", "--delay-ms", "5"},
                                  error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->initPort, 0);
    EXPECT_EQ(o->mode, InitMode::Maintenance);
    // One case for each kind of refusal: a port above 65535, an unknown mode, an unknown option,
    // and an option without its value.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"--init-port", "70000"}, {"--mode", "odd"}, {"--nope", "1"}, {"--data"}}) {
        EXPECT_FALSE(ServerOptions::parse(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

// Another process holds the write lock of the reports file for a while: the answer tells the
// truth either way, and a 503 means that nothing was stored (a client that retries it makes no
// duplicate).
TEST_F(ServerFixture, ALockedDatabaseAnswers503OnlyWhenNothingWasStored) {
    // The 300 ms deadline is what the lock times below are chosen around: 100 ms ends well before
    // it, so the report is stored, and 1000 ms outlasts it, so the answer is 503.
    start(InitMode::Normal, 0, [](ServerOptions& o) { o.databaseDeadlineMs = 300; });
    struct Case {
        int lockMs;
        int status;  // 0: either, as long as it is true
    };
    size_t stored = 0;
    // 450 ms: released after the server gave up on its transaction, while a statement that ran
    // without one would still be waiting for the lock.
    for (const Case c : {Case{100, 200}, Case{450, 0}, Case{1000, 503}}) {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / "data" / "reports.sqlite").c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, so the lock
        // is held before the request goes out.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // The lock is released from a second thread because this one is blocked in Post() until
        // the server answers.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.lockMs));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
        auto res = reportClient().Post("/rpc/mobile/advertise/show", kShowBody, "text/plain");
        // Join before closing, since the thread still uses the connection, and before the ASSERT,
        // since returning with an unjoined thread would end the program.
        release.join();
        sqlite3_close(other);
        ASSERT_TRUE(res);
        if (c.status) {
            EXPECT_EQ(res->status, c.status) << "lock held " << c.lockMs << " ms";
        }
        stored += res->status == 200 ? 1 : 0;
        // `stored` grows with each 200 over all cases, as they share one server. A 503 whose row
        // was written after all would make the table larger than this count.
        EXPECT_EQ(server_->reports().all().size(), stored) << "lock held " << c.lockMs << " ms";
    }
}

TEST(LogText, OutsideTextIsBoundedAndEscaped) {
    // A line break becomes a visible `\n`, so outside text cannot start a log line of its own.
    // Other control and non-ASCII bytes become `\x` and two hex digits, and a backslash is doubled
    // to keep the two apart. Of 300 characters 200 are kept, followed by the full length.
    const std::pair<std::string, std::string> cases[] = {
        {"package_name=a&os=android", "package_name=a&os=android"},
        {"a\ngamepack-server: stopping on signal 15", "a\\ngamepack-server: stopping on signal 15"},
        {"tab\tcr\r\\end", "tab\\x09cr\\x0D\\\\end"},
        {"\x1b[2J\xff", "\\x1B[2J\\xFF"},
        {std::string(300, 'x'), std::string(200, 'x') + "... (300 bytes)"},
    };
    for (const auto& [text, logged] : cases)
        EXPECT_EQ(server::LogText::summary(text), logged);
}

// The help names every option the parser takes, one line each.
TEST(ServerOptions, TheHelpListsEveryOption) {
    // An option is checked only if it has a row here, with a value the parser accepts.
    const std::pair<const char*, const char*> options[] = {
        {"--bind", "127.0.0.1"},
        {"--init-port", "0"},
        {"--report-port", "0"},
        {"--config", "c.json"},
        {"--data", "d"},
        {"--database", "postgresql://u@h/db"},
        {"--images", "i"},
        {"--web-root", "w"},
        {"--mode", "empty"},
        {"--delay-ms", "1"},
        {"--error-status", "503"},
        {"--version-code", "3"},
        {"--request-deadline-ms", "1"},
        {"--send-idle-ms", "1"},
        {"--connections-per-address", "1"},
        {"--max-connections", "1"},
        {"--database-deadline-ms", "1"},
        {"--admin-token-file", "t"},
        {"--config-poll-ms", "1"},
    };
    const std::string usage = ServerOptions::usage();
    for (const auto& [name, value] : options) {
        std::string error;
        EXPECT_TRUE(ServerOptions::parse({name, value}, error)) << name << ": " << error;
        // The line start and the space after the name make the match exact: without the space,
        // `--data` would be found in `--database`.
        EXPECT_NE(usage.find(std::string("\n  ") + name + " "), std::string::npos) << name;
    }
    EXPECT_NE(usage.find("\n  --help "), std::string::npos);
}

}  // namespace
