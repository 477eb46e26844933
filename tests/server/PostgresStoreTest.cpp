// The reports in PostgreSQL: the same answers as with SQLite, and several server processes
// sharing one database with exact totals.

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "PostgresInstance.h"
#include "ServerFixture.h"
#include "ServerProcess.h"

namespace {

// One PostgreSQL server serves all the PostgresStore tests: the first call builds it, and the
// static's destructor stops it when the program exits. Its database therefore keeps the reports of
// earlier tests, so a test has to compare with a total taken at its own start and not with zero.
PostgresInstance& postgres() {
    static PostgresInstance instance;
    return instance;
}

class PostgresStore : public ServerFixture {
  protected:
    // The skip comes from SetUp, so gtest leaves out the test body as well, and a machine without
    // PostgreSQL reports a skipped test with the reason instead of a failure.
    void SetUp() override {
        ServerFixture::SetUp();
        if (!postgres().running()) GTEST_SKIP() << postgres().whyNot();
    }
};

// Adds up the counts of every "totals" entry with this action, since an action may have more than
// one entry. An answer that is not a JSON object gives -1, which no real sum gives, so it is not
// mistaken for "no reports yet". An object must contain a "totals" array.
long long total(const std::string& stats, const std::string& action) {
    rapidjson::Document doc;
    doc.Parse(stats.c_str());
    long long sum = 0;
    if (doc.HasParseError() || !doc.IsObject()) return -1;
    for (const auto& t : doc["totals"].GetArray())
        if (action == t["action"].GetString()) sum += t["count"].GetInt64();
    return sum;
}

TEST_F(PostgresStore, ReportsLandWithTheirFields) {
    start(InitMode::Normal, 0, [](ServerOptions& o) { o.databaseUrl = postgres().url(); });
    const long long before = total(reportClient().Get("/stats")->body, "click");
    auto res = reportClient().Post("/rpc/mobile/advertise/click", kClickBody, "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    auto reports = server_->reports().all();
    ASSERT_FALSE(reports.empty());
    // Takes the last report as the one just posted, which relies on all() listing the newest last.
    const server::Report& r = reports.back();
    EXPECT_EQ(r.action, "click");
    EXPECT_EQ(r.package, "com.app");
    EXPECT_EQ(r.target, "com.promo");
    EXPECT_EQ(r.home, 1);
    EXPECT_EQ(r.body, kClickBody);
    EXPECT_EQ(total(reportClient().Get("/stats")->body, "click"), before + 1);
}

// Four real server processes on one database, each sent its share by its own clients.
TEST_F(PostgresStore, FourServersShareOneDatabaseWithExactTotals) {
    // This server inside the test only supplies the starting total; the reports go to the child
    // processes below.
    start(InitMode::Normal, 0, [](ServerOptions& o) { o.databaseUrl = postgres().url(); });
    const long long before = total(reportClient().Get("/stats")->body, "show");
    constexpr int kServers = 4, kClients = 5, kEach = 40;
    std::vector<pid_t> pids;
    std::vector<int> ports;
    for (int s = 0; s < kServers; ++s) {
        ServerProcess server;
        // The helper's own ASSERTs only return from the helper, so without this wrapper the loop
        // would go on with a child that has no ports.
        ASSERT_NO_FATAL_FAILURE(startServerProcess(
            {"--database", postgres().url(), "--data", (dir_ / "unused").string()}, server));
        pids.push_back(server.pid);
        ports.push_back(server.reportPort);
    }
    // Counted by 20 threads at once (4 servers with 5 clients each), hence atomic.
    std::atomic<int> acknowledged{0};
    std::vector<std::thread> clients;
    // The lambda copies `port`, because the loop variable moves on while the threads are still
    // running.
    for (int port : ports)
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, port] {
                httplib::Client client("127.0.0.1", port);
                for (int i = 0; i < kEach; ++i) {
                    auto res = client.Post("/rpc/mobile/advertise/show", kShowBody, "text/plain");
                    if (res && res->status == 200) ++acknowledged;
                }
            });
    for (auto& c : clients)
        c.join();
    // All 4 * 5 * 40 = 800 posts must have been accepted before the totals mean anything: a
    // shortfall here is a refused report, one below is a lost count.
    EXPECT_EQ(acknowledged.load(), kServers * kClients * kEach);
    for (int port : ports) {  // every process sees every other's reports
        auto stats = httplib::Client("127.0.0.1", port).Get("/stats");
        ASSERT_TRUE(stats);
        // Each process took only 200 of the reports itself, so it reaches before + 800 only by
        // reading what the others stored.
        EXPECT_EQ(total(stats->body, "show"), before + kServers * kClients * kEach);
    }
    for (pid_t pid : pids) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        // WIFEXITED is false for a child killed by a signal, so this asks for an orderly exit with
        // code 0 after SIGTERM.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

// A database of the test's own, to stop and to hang, under the real server program with a short
// database deadline.
constexpr const char* kToken = "sick-database-operator-token";

// Each test gets a fresh PostgreSQL server and a fresh child process, because pausing or stopping
// the shared instance would disturb the other tests. The helpers turn one HTTP call into one
// status, so a test can run many of them in parallel.
class SickDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!database_.running()) GTEST_SKIP() << database_.whyNot();
        // The process id in the name keeps test programs running side by side out of each other's
        // files.
        data_ = testing::TempDir() + "sick-" + std::to_string(getpid());
        const std::string token = data_ + "-token";
        std::ofstream(token) << kToken << "\n";
        chmod(token.c_str(), 0600);
        ASSERT_NO_FATAL_FAILURE(
            startServerProcess({"--database", database_.url(), "--data", data_,
                                "--database-deadline-ms", "500", "--admin-token-file", token},
                               server_));
    }
    // The database is resumed first, so nothing stays frozen after a failed test. waitpid with
    // WNOHANG returns 0 only while the child still runs, so one that has already ended is reaped
    // and not signalled. The pid is 0 after a skip or a stop the test has already reaped, and must
    // not reach kill, where 0 means the whole process group.
    void TearDown() override {
        database_.resume();
        if (server_.pid > 0 && waitpid(server_.pid, nullptr, WNOHANG) == 0) {
            kill(server_.pid, SIGKILL);
            waitpid(server_.pid, nullptr, 0);
        }
    }
    // Gives 0 when no answer came at all. The read timeout of 10 s is far above the server's 500
    // ms database deadline, so a 503 is the server's own decision and not the client losing
    // patience.
    int report() {
        httplib::Client client("127.0.0.1", server_.reportPort);
        client.set_read_timeout(10);
        auto res = client.Post("/rpc/mobile/advertise/show", kShowBody, "text/plain");
        return res ? res->status : 0;
    }
    int stats() {
        httplib::Client client("127.0.0.1", server_.reportPort);
        client.set_read_timeout(10);
        auto res = client.Get("/stats");
        return res ? res->status : 0;
    }
    httplib::Result consoleData() {
        httplib::Client client("127.0.0.1", server_.reportPort);
        client.set_read_timeout(10);
        return client.Get("/console/data", {{"Authorization", std::string("Bearer ") + kToken}});
    }
    // The server heals by itself: a report is stored again within a few seconds.
    bool storesAgain() {
        // The pauses alone allow 50 * 200 ms = 10 s, and each failed report adds its own time. The
        // successful attempt stores a report, so totals have grown after this call.
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (report() == 200) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    // TearDown ends the child process before this member's destructor stops the database under it.
    PostgresInstance database_;
    std::string data_;
    ServerProcess server_;
};

TEST_F(SickDatabase, AHungDatabaseCostsEachCallItsDeadline) {
    // A report that works first lets the later 503s be put down to the pause.
    ASSERT_EQ(report(), 200);
    database_.pause();
    std::vector<std::future<int>> reports, totals;
    for (int i = 0; i < 8; ++i)
        reports.push_back(std::async(std::launch::async, [this] { return report(); }));
    for (int i = 0; i < 6; ++i)  // more than the threads serving a port
        totals.push_back(std::async(std::launch::async, [this] { return stats(); }));
    // Neither port is held up meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Sent about 100 ms into the 500 ms deadline, while the 14 calls above should still be waiting
    // for the database.
    auto init = httplib::Client("127.0.0.1", server_.initPort)
                    .Post("/rpc/mobile/other/main/init/v2", "package_name=a", "text/plain");
    ASSERT_TRUE(init);
    EXPECT_EQ(init->status, 200);
    // The 404 shows that the report port still has a thread free to route a request.
    auto other = httplib::Client("127.0.0.1", server_.reportPort).Get("/elsewhere");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);
    for (auto& r : reports)
        EXPECT_EQ(r.get(), 503) << "nothing was stored, and the answer says so";
    for (auto& t : totals)
        EXPECT_EQ(t.get(), 503);
    database_.resume();
    EXPECT_TRUE(storesAgain());
    EXPECT_EQ(stats(), 200);
}

// The console still shows the configuration and the health, by the deadline, with the database
// marked unreachable; once the database is back its sums are there again.
TEST_F(SickDatabase, TheConsoleAnswersByTheDeadlineWithoutTheSums) {
    ASSERT_EQ(report(), 200);
    database_.pause();
    std::vector<std::future<httplib::Result>> answers;
    for (int i = 0; i < 3; ++i)
        answers.push_back(std::async(std::launch::async, [this] { return consoleData(); }));
    for (auto& answer : answers) {
        // The clock runs from the wait for this answer, so the limit of 5 s covers the 500 ms
        // deadline with room for a slow machine, yet stays below the client's 10 s timeout.
        const auto started = std::chrono::steady_clock::now();
        httplib::Result res = answer.get();
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_NE(res->body.find("\"reachable\":false"), std::string::npos) << res->body;
        EXPECT_NE(res->body.find("\"config\""), std::string::npos);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    }
    database_.resume();
    EXPECT_TRUE(storesAgain());
    httplib::Result res = consoleData();
    ASSERT_TRUE(res);
    EXPECT_NE(res->body.find("\"reachable\":true"), std::string::npos) << res->body;
    EXPECT_NE(res->body.find("\"count\":"), std::string::npos) << res->body;
}

TEST_F(SickDatabase, AStopIsNotHeldByAHungDatabase) {
    ASSERT_EQ(report(), 200);
    database_.pause();
    std::vector<std::future<int>> waiting;
    for (int i = 0; i < 4; ++i) {
        waiting.push_back(std::async(std::launch::async, [this] { return report(); }));
        waiting.push_back(std::async(std::launch::async, [this] { return stats(); }));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Only 200 ms have passed since the calls began, less than their 500 ms deadline, so the
    // signal arrives while they are pending.
    kill(server_.pid, SIGTERM);
    // waitpid writes the status only once the child has ended, so -1 still standing after 100 * 50
    // ms = 5 s means it never did.
    int status = -1;
    for (int i = 0; i < 100 && waitpid(server_.pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(status, -1) << "still running 5 s after SIGTERM";
    // The child has been reaped and its pid may be reused, so TearDown must not signal it.
    server_.pid = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Any result will do, an answer or 0; what counts is that each call comes to an end.
    for (auto& w : waiting)
        w.get();
}

TEST_F(SickDatabase, ADatabaseThatGoesAwayIsFoundAgain) {
    ASSERT_EQ(report(), 200);
    // Unlike a pause, this closes the port; start() below brings the same data back on the same
    // port, so the server's address for it stays valid.
    database_.stop();
    EXPECT_EQ(stats(), 503);
    EXPECT_EQ(report(), 503);
    EXPECT_EQ(waitpid(server_.pid, nullptr, WNOHANG), 0) << "the server is still running";
    database_.start();
    ASSERT_TRUE(database_.running());
    EXPECT_TRUE(storesAgain());
    EXPECT_EQ(stats(), 200);
}

// Needs no running database: only the parsing of the address is tested, with both spellings of the
// scheme and with user and port left out.
TEST(PostgresOptions, OnlyPostgresAddressesAreTaken) {
    std::string error;
    EXPECT_TRUE(ServerOptions::parse({"--database", "postgresql://u@h:5/db"}, error));
    EXPECT_TRUE(ServerOptions::parse({"--database", "postgres://h/db"}, error));
    EXPECT_FALSE(ServerOptions::parse({"--database", "mysql://h/db"}, error));
    EXPECT_FALSE(ServerOptions::parse({"--database", "/tmp/x.sqlite"}, error));
}

}  // namespace
