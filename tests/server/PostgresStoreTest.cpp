// The reports in PostgreSQL: the same answers as with SQLite, and several server processes
// sharing one database with exact totals.

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "PostgresInstance.h"
#include "ServerFixture.h"
#include "ServerProcess.h"

namespace {

// The first call sets the server up and later calls reuse it until the program ends. The tests
// therefore share one database, and its totals carry over from test to test.
PostgresInstance& postgres() {
    static PostgresInstance instance;
    return instance;
}

class PostgresStore : public ServerFixture {
  protected:
    // Skipping here keeps the test body from running on a machine where the server can't be set
    // up.
    void SetUp() override {
        ServerFixture::SetUp();
        if (!postgres().running()) GTEST_SKIP() << postgres().whyNot();
    }
};

// Adds up the counts of the entries in "totals" that carry the action. The result is 0 when none
// does and -1 when the text is not a JSON object, so a broken reply can't pass for an empty one.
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
    // Other tests may already have left clicks in the shared database, so the check at the end is
    // for one more than this and not for a fixed number.
    const long long before = total(reportClient().Get("/stats")->body, "click");
    auto res = reportClient().Post("/rpc/mobile/advertise/click", kClickBody, "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    auto reports = server_->reports().all();
    ASSERT_FALSE(reports.empty());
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
    start(InitMode::Normal, 0, [](ServerOptions& o) { o.databaseUrl = postgres().url(); });
    const long long before = total(reportClient().Get("/stats")->body, "show");
    constexpr int kServers = 4, kClients = 5, kEach = 40;
    std::vector<pid_t> pids;
    std::vector<int> ports;
    for (int s = 0; s < kServers; ++s) {
        ServerProcess server;
        // The helper's own assertions only return from the helper. This wrapper ends the test too,
        // before a port that was never filled in is used.
        ASSERT_NO_FATAL_FAILURE(startServerProcess(
            {"--database", postgres().url(), "--data", (dir_ / "unused").string()}, server));
        pids.push_back(server.pid);
        ports.push_back(server.reportPort);
    }
    // Raised by 4 * 5 = 20 client threads at once, hence atomic.
    std::atomic<int> acknowledged{0};
    std::vector<std::thread> clients;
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
    // 4 servers * 5 clients * 40 posts make 800 reports, and a refused or lost post would leave
    // the count short.
    EXPECT_EQ(acknowledged.load(), kServers * kClients * kEach);
    for (int port : ports) {  // every process sees every other's reports
        auto stats = httplib::Client("127.0.0.1", port).Get("/stats");
        ASSERT_TRUE(stats);
        // The full 800 is expected from each port although each process took only 200 posts
        // itself, so the totals must come from the shared database.
        EXPECT_EQ(total(stats->body, "show"), before + kServers * kClients * kEach);
    }
    for (pid_t pid : pids) {
        kill(pid, SIGTERM);
        // waitpid reaps the child and gives its status. A process that dies of the signal fails
        // WIFEXITED, so the server has to handle SIGTERM and return 0.
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

// Both spellings of the scheme are accepted, while another database's address or a plain file path
// makes parse fail.
TEST(PostgresOptions, OnlyPostgresAddressesAreTaken) {
    std::string error;
    EXPECT_TRUE(ServerOptions::parse({"--database", "postgresql://u@h:5/db"}, error));
    EXPECT_TRUE(ServerOptions::parse({"--database", "postgres://h/db"}, error));
    EXPECT_FALSE(ServerOptions::parse({"--database", "mysql://h/db"}, error));
    EXPECT_FALSE(ServerOptions::parse({"--database", "/tmp/x.sqlite"}, error));
}

}  // namespace
