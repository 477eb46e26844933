// Clients that misbehave on purpose: trickling bytes, hoarding connections, announcing huge
// bodies, storing bytes that are not UTF-8, and a server killed in the middle of its work.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RawConnection.h"
#include "ServerFixture.h"
#include "ServerProcess.h"
#include "server/ReportStore.h"

namespace {

using namespace std::chrono_literals;

// n is the last part of an IPv4 address, so it must stay within 0 to 255.
std::string address(int n) {
    return "127.0.0." + std::to_string(n);
}

// The length is counted from the body, so the server knows where the request ends without the
// connection being closed.
std::string post(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST_F(ServerFixture, TricklingClientsTieUpNothingAndAreCutAtTheDeadline) {
    // Short enough to pass within the test, yet longer than the 200 ms pauses between the trickled
    // bytes below.
    start(InitMode::Normal, 0, [](ServerOptions& o) { o.requestDeadlineMs = 800; });
    const std::string request = post("/rpc/mobile/advertise/show", kShowBody);
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 100; ++i) {  // a hundred clients, each from its own address
        slow.push_back(std::make_unique<RawConnection>(address(2 + i), server_->reportPort()));
        ASSERT_TRUE(slow.back()->connected());
        // Ten bytes are "POST /rpc/", not even a whole request line, so the server is left waiting
        // for the rest. The separate addresses keep the limit per address out of this test.
        slow.back()->send(request.substr(0, 10));
    }
    // Everyone else is served meanwhile, on both ports.
    auto reports = reportClient();
    auto init = initClient();
    for (int i = 0; i < 20; ++i) {
        auto res = reports.Post("/rpc/mobile/advertise/show", kShowBody, "text/plain");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        auto reply = init.Post("/rpc/mobile/other/main/init/v2", "package_name=a", "text/plain");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
    }
    // A byte now and then does not keep a request alive past its deadline.
    for (int round = 0; round < 3; ++round) {
        // Each client sends its bytes 10, 11 and 12 with pauses of 200 ms. A timeout that restarts
        // with each byte would not end these requests; one counted from their start does.
        std::this_thread::sleep_for(200ms);
        for (auto& c : slow)
            c->send(request.substr(10 + size_t(round), 1));
    }
    int cut = 0;
    for (auto& c : slow) {
        bool closed = false;
        std::string answer = c->receiveUntilClosed(2s, &closed);
        // Cut means closed without any reply; an error answer would not count.
        if (closed && answer.empty()) ++cut;
    }
    EXPECT_EQ(cut, 100);
    // The twenty are those of the well-behaved client above.
    EXPECT_EQ(server_->reports().all().size(), 20u) << "no trickled report was stored";
}

TEST_F(ServerFixture, OneAddressHoldsOnlyItsShareOfConnections) {
    // With a share of 4, ten connections from one address leave six to be closed by the server.
    start(InitMode::Normal, 0, [](ServerOptions& o) { o.connectionsPerAddress = 4; });
    std::vector<std::unique_ptr<RawConnection>> hoard;
    for (int i = 0; i < 10; ++i)
        hoard.push_back(std::make_unique<RawConnection>(address(77), server_->reportPort()));
    int refused = 0;
    for (auto& c : hoard) {
        bool closed = false;
        // Nothing was sent, so an accepted connection stays silent and runs into the 300 ms, while
        // a refused one is closed and reported at once.
        c->receiveUntilClosed(300ms, &closed);
        if (closed) ++refused;
    }
    EXPECT_EQ(refused, 6);
    auto res = reportClient().Post("/rpc/mobile/advertise/show", kShowBody, "text/plain");
    ASSERT_TRUE(res) << "another address is still served";
    EXPECT_EQ(res->status, 200);
    // The hoarder's own connections still work.
    EXPECT_TRUE(hoard[0]->send(post("/rpc/mobile/advertise/show", kShowBody)));
    // The first connection was opened before the share was used up, so it is among the four kept.
    // The spaces around 200 match the status line rather than digits elsewhere in the reply.
    EXPECT_NE(hoard[0]->receiveUntilClosed(2s).find(" 200 "), std::string::npos);
}

// A client looping on /stats from one address is held to a quarter of a second per answer, and
// beyond its share of held answers told to come back, while other addresses and the reports are
// served as if it were not there.
TEST_F(ServerFixture, AStatsFloodFromOneAddressIsPacedWhileOthersAreServed) {
    start();
    const auto began = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<RawConnection>> flood;
    for (int i = 0; i < 20; ++i) {
        flood.push_back(std::make_unique<RawConnection>(address(88), server_->reportPort()));
        ASSERT_TRUE(flood.back()->send("GET /stats HTTP/1.1\r\nHost: x\r\n\r\n"));
    }
    std::vector<std::string> got(flood.size());
    std::vector<char> closed(flood.size(), 0);
    // What has come so far; a wait of a few ms, since the helper waits in whole ms.
    auto collect = [&](std::chrono::milliseconds wait) {
        int answered = 0, refused = 0;
        for (size_t i = 0; i < flood.size(); ++i) {
            bool ended = closed[i];
            if (!ended) got[i] += flood[i]->receiveUntilClosed(wait, &ended);
            closed[i] = ended;
            if (ended && got[i].find(" 200 ") != std::string::npos) ++answered;
            if (ended && got[i].find(" 429 ") != std::string::npos) ++refused;
        }
        return std::pair{answered, refused};
    };

    RawConnection other(address(89), server_->reportPort());
    ASSERT_TRUE(other.send("GET /stats HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_NE(other.receiveUntilClosed(5s).find(" 200 "), std::string::npos);
    auto res = reportClient().Post("/rpc/mobile/advertise/show", kShowBody, "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    auto [early, refusedEarly] = collect(5ms);
    EXPECT_LT(early + refusedEarly, 20) << "the flood's answers are held, not sent at once";

    std::this_thread::sleep_until(began + 1s);
    EXPECT_LE(collect(5ms).first, 6) << "one answer, then one per quarter of a second";

    auto [answered, refused] = collect(6s);
    EXPECT_EQ(answered + refused, 20) << "every held answer goes out in its turn";
    EXPECT_GE(refused, 1);
    for (const std::string& text : got) {
        if (text.find(" 429 ") != std::string::npos) {
            EXPECT_NE(text.find("Retry-After: 1\r\n"), std::string::npos);
        }
    }
}

TEST_F(ServerFixture, AnOversizeBodyIsRefusedOnItsDeclaredLength) {
    start();
    // Both ports must apply the limit, even though the path belongs to the reports.
    for (int port : {server_->reportPort(), server_->initPort()}) {
        RawConnection c(address(1), port);
        ASSERT_TRUE(c.connected());
        // Ten megabytes announced, not one sent: the answer comes without waiting for them.
        c.send(
            "POST /rpc/mobile/advertise/show HTTP/1.1\r\nHost: x\r\nContent-Length: 10485760"
            "\r\n\r\n");
        EXPECT_NE(c.receiveUntilClosed(2s).find(" 413 "), std::string::npos);
    }
    EXPECT_TRUE(server_->reports().all().empty());
}

TEST_F(ServerFixture, StatsAreValidUtf8WhateverWasStored) {
    start();
    std::string body = kShowBody;
    // 15 is the length of "package=com.app". The request body stays plain ASCII; the bytes FF and
    // C3 appear when the server decodes the escapes.
    body.replace(body.find("package=com.app"), 15, "package=com%FF%C3app");
    auto res = reportClient().Post("/rpc/mobile/advertise/show", body, "text/plain");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    auto stats = reportClient().Get("/stats");
    ASSERT_TRUE(stats);
    rapidjson::Document doc;
    // RapidJSON does not check the encoding of strings unless this flag is given, so without it
    // bad bytes in the reply would go unnoticed.
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(stats->body.c_str());
    ASSERT_FALSE(doc.HasParseError()) << stats->body;
    // Each bad byte is shown as one U+FFFD. The literal is split before "app" because "a" is a hex
    // digit and would be read as part of the escape before it.
    EXPECT_EQ(std::string(doc["totals"][0]["package"].GetString()),
              "com\xEF\xBF\xBD\xEF\xBF\xBD"
              "app");
}

// The real program, killed with SIGKILL at a random moment while clients send reports: every
// report it acknowledged is in the database afterwards.
TEST(ServerKill, NoAcknowledgedReportIsLost) {
    // The process id keeps test runs at the same time out of each other's folder.
    const std::string data =
        std::filesystem::temp_directory_path() / ("companion-kill-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::mt19937 random(12345);
    // The folder is kept between rounds, so from the second on the server also has to start on a
    // database left behind by a kill.
    for (int round = 0; round < 4; ++round) {
        ServerProcess server;
        // A fatal failure inside the helper would return just from the helper; this macro stops
        // the test as well.
        ASSERT_NO_FATAL_FAILURE(startServerProcess({"--data", data}, server));

        std::mutex ackedMutex;
        std::set<std::string> acked;
        std::atomic<bool> killed{false};
        std::vector<std::thread> clients;
        for (int t = 0; t < 8; ++t) {
            // `t` is copied because the loop goes on changing it. The rest is shared by reference
            // and must live until the threads are joined.
            clients.emplace_back([&, t] {
                httplib::Client client("127.0.0.1", server.reportPort);
                client.set_connection_timeout(1);
                for (int i = 0; !killed && i < 100000; ++i) {
                    // Round, thread and number make each id unique, also against reports still
                    // stored from earlier rounds. It travels in the country field, where the check
                    // below finds it.
                    std::string id =
                        std::to_string(round) + "-" + std::to_string(t) + "-" + std::to_string(i);
                    std::string body = kShowBody;
                    body.replace(body.find("country=english"), 15, "country=" + id);
                    auto res = client.Post("/rpc/mobile/advertise/show", body, "text/plain");
                    // Noted just after the 200 arrived. A report stored right before the kill,
                    // whose reply got lost, is therefore not in `acked`, and its presence in the
                    // database is no error.
                    if (res && res->status == 200) {
                        std::lock_guard lock(ackedMutex);
                        acked.insert(id);
                    }
                }
            });
        }
        // Between 150 and 549 ms, so that the kill lands in the middle of traffic.
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + random() % 400));
        // SIGKILL cannot be caught, so the server gets no chance to flush or close anything.
        kill(server.pid, SIGKILL);
        killed = true;
        // Waits until the process is really gone, so the store below does not open the database
        // beside a live server.
        waitpid(server.pid, nullptr, 0);
        for (auto& c : clients)
            c.join();

        server::ReportStore store(data);
        std::set<std::string> stored;
        for (const server::Report& r : store.all())
            stored.insert(r.country);
        // Just one direction is checked: acknowledged ids must be stored, while extra stored ones
        // are allowed.
        size_t missing = 0;
        for (const std::string& id : acked)
            missing += stored.count(id) ? 0 : 1;
        // With nothing acknowledged the check for missing reports would pass without proving
        // anything.
        EXPECT_GT(acked.size(), 0u) << "round " << round;
        EXPECT_EQ(missing, 0u) << "round " << round << ": " << acked.size() << " acknowledged";
    }
    std::filesystem::remove_all(data);
}

std::string hex(size_t n) {
    std::ostringstream out;
    out << std::hex << n;
    return out.str();
}

// A report sent as one chunk, with `trailer` after the last.
std::string chunked(const std::string& trailer, const std::string& extraHeader = "") {
    const std::string body = kShowBody;
    return "POST /rpc/mobile/advertise/show HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n" +
           extraHeader + "\r\n" + hex(body.size()) + "\r\n" + body + "\r\n0\r\n" + trailer + "\r\n";
}

std::string repeated(const std::string& line, size_t times) {
    std::string out;
    out.reserve(line.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += line;
    return out;
}

int statusOf(const std::string& answer) {
    return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

bool alive(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

void stopServerProcess(const ServerProcess& server) {
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
}

// Whatever the bytes, on either port: an answer and a closed connection, and the server goes on.
// The header and the trailer share one budget (16 KiB).
TEST(HostileRequests, EachGetsAnAnswerAndTheServerLives) {
    struct Case {
        const char* what;
        std::string bytes;
        int status;  // on the report port; the init port knows no report path only with 404
    };
    const std::string field8k = "X-Pad: " + std::string(8 * 1024, 'a') + "\r\n";
    const Case cases[] = {
        {"one trailer field of 65.6 KB", chunked("X-Big: " + std::string(65'600, 'a') + "\r\n"),
         431},
        {"100,000 small trailer fields", chunked(repeated("X-A: b\r\n", 100'000)), 431},
        {"header and trailer over the budget together", chunked(field8k, field8k), 431},
        {"a small trailer", chunked("X-Checksum: 1\r\n"), 200},
        {"a header of 20 KB",
         "GET /stats HTTP/1.1\r\nX-Pad: " + std::string(20'000, 'a') + "\r\n\r\n", 431},
        {"a chunk extension of 20 KB",
         "POST /rpc/mobile/advertise/show HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
         "\r\n" +
             hex(std::string(kShowBody).size()) + ";x=" + std::string(20'000, 'e') + "\r\n" +
             kShowBody + "\r\n0\r\n\r\n",
         431},
        {"chunks over the body limit",
         "POST /rpc/mobile/advertise/show HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" +
             repeated("1000\r\n" + std::string(4096, 'a') + "\r\n", 20) + "0\r\n\r\n",
         413},
        {"no HTTP at all", "GARBAGE\r\n\r\n", 400},
        {"a bad chunk size",
         "POST /rpc/mobile/advertise/show HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
         400},
        {"a length that is no number",
         "POST /rpc/mobile/advertise/show HTTP/1.1\r\nContent-Length: 1x\r\n\r\n1", 400},
        {"two different lengths",
         "POST /rpc/mobile/advertise/show HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n"
         "\r\nab",
         400},
        {"a header line without a colon", "GET /stats HTTP/1.1\r\nnocolon\r\n\r\n", 400},
        {"a NUL in the target", std::string("GET /st\0ats HTTP/1.1\r\n\r\n", 24), 400},
        {"a request cut short",
         "POST /rpc/mobile/advertise/show HTTP/1.1\r\nContent-Length: 50"
         "\r\n\r\nabc",
         400},
    };
    ServerProcess server;
    ASSERT_NO_FATAL_FAILURE(startServerProcess({"--data", testing::TempDir() + "hostile"}, server));
    for (const Case& c : cases) {
        for (int port : {server.reportPort, server.initPort}) {
            RawConnection connection(address(1), port);
            ASSERT_TRUE(connection.connected());
            connection.send(c.bytes);
            shutdown(connection.fd(), SHUT_WR);  // the client has said all it will
            bool closed = false;
            const std::string answer = connection.receiveUntilClosed(5s, &closed);
            const int expected = port == server.initPort && c.status == 200 ? 404 : c.status;
            EXPECT_EQ(statusOf(answer), expected) << c.what << " on port " << port;
            EXPECT_TRUE(closed) << c.what;
            ASSERT_TRUE(alive(server.pid)) << "the server died of " << c.what;
        }
    }
    auto res = httplib::Client("127.0.0.1", server.reportPort)
                   .Post("/rpc/mobile/advertise/show", kShowBody, "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    stopServerProcess(server);
}

// CPU time (user and system) the process has used, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

// With few descriptors, many addresses each holding connections must not drive the server into
// failing accepts in a loop: the excess is closed at once, and once the crowd leaves, reports
// are served again.
TEST(HostileCrowd, RunningOutOfDescriptorsNeitherSpinsNorStops) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    ServerProcess server;
    startServerProcess({"--data", testing::TempDir() + "crowd", "--connections-per-address", "8"},
                       server);
    setrlimit(RLIMIT_NOFILE, &saved);  // only the server runs short
    ASSERT_GT(server.pid, 0);

    std::vector<std::unique_ptr<RawConnection>> crowd;
    for (int a = 0; a < 60; ++a)
        for (int c = 0; c < 8; ++c)
            crowd.push_back(std::make_unique<RawConnection>(address(10 + a), server.reportPort));
    std::this_thread::sleep_for(300ms);
    const long before = cpuTicks(server.pid);
    std::this_thread::sleep_for(1s);
    const long used = cpuTicks(server.pid) - before;
    EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 4) << "ticks used in a second with the crowd waiting";
    int refused = 0;
    for (auto& c : crowd) {
        ASSERT_TRUE(c->connected());
        bool closed = false;
        c->receiveUntilClosed(20ms, &closed);
        refused += closed ? 1 : 0;
    }
    EXPECT_GT(refused, 0) << "past the total limit connections are closed at once";
    crowd.clear();
    std::this_thread::sleep_for(200ms);
    auto res = httplib::Client("127.0.0.1", server.reportPort)
                   .Post("/rpc/mobile/advertise/show", kShowBody, "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(alive(server.pid));
    stopServerProcess(server);
}

}  // namespace
