// Clients that misbehave on purpose: trickling bytes, hoarding connections, announcing huge
// bodies, storing bytes that are not UTF-8, and a server killed in the middle of its work.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ServerFixture.h"
#include "ServerProcess.h"
#include "server/ReportStore.h"

namespace {

using namespace std::chrono_literals;

// A raw TCP connection from a chosen loopback address (the loopback range is all ours), so a
// test can play many clients of different addresses.
class RawConnection {
  public:
    // Binding before connecting is what sets the address the server sees. The local port stays 0,
    // so the system picks a free one. A failure of either call shows in connected() instead of an
    // exception.
    RawConnection(const std::string& from, int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        connected_ = bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                     connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
    }
    ~RawConnection() {
        if (fd_ >= 0) close(fd_);
    }
    // The object owns its descriptor, and a copy would close the same number twice, perhaps after
    // another connection had taken it over.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE and
    // end the test process. A partial write counts as failure.
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // What arrives until the server closes the connection or `wait` passes; nothing: "".
    std::string receiveUntilClosed(std::chrono::milliseconds wait, bool* closed = nullptr) {
        std::string got;
        // The end is fixed once, so bytes that keep arriving shorten the remaining wait instead of
        // restarting it.
        const auto end = std::chrono::steady_clock::now() + wait;
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            // The check for time left comes first because poll takes a negative timeout as no
            // limit at all. Running out of time leaves `closed` as it was, so callers set it to
            // false beforehand.
            if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) break;
            char buffer[4096];
            ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            // 0 is an orderly close and a negative result an error such as a reset; both count as
            // closed.
            if (n <= 0) {
                if (closed) *closed = true;
                break;
            }
            got.append(buffer, size_t(n));
        }
        return got;
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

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

}  // namespace
