/*
 * Binds and starts listening in the constructor and serves until the destructor stops it and joins
 * the thread. Handlers run on the library's threads while tests ask from their own, so mutex_
 * guards the recorded bodies, the stall count and the release flag. changed_ carries signals both
 * ways: a handler announces that it is stalling, and a test tells the handlers to go on.
 */
#pragma once
// A real HTTP server on 127.0.0.1 with an ephemeral port, run on its own thread for the
// client tests. Besides a few fixed replies it can stall a request until released.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestHttpServer {
  public:
    TestHttpServer() {
        server_.set_keep_alive_max_count(1);  // no idle connections keep handler threads busy
        addRoutes();
        // Binding is separate from listening so that the port is known before the thread starts. A
        // failed bind gives no positive port, and started() then returns false.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop runs would be lost and leave the thread accepting.
        for (int i = 0; i < 5000 && port_ > 0 && !server_.is_running(); ++i) {
            // At most 5000 sleeps of 1 ms, so about five seconds or a little more; after a failed
            // bind the loop is not entered.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~TestHttpServer() {
        // Handlers waiting in /stall must be let go before the join, which could otherwise last
        // until their 20 seconds are over.
        releaseStalls();
        server_.stop();
        thread_.join();
    }

    bool started() const { return port_ > 0; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<std::string> receivedBodies() {
        std::lock_guard lock(mutex_);
        // Returns a copy made under the lock, so the caller can read it while handlers keep adding
        // bodies.
        return bodies_;
    }
    // Waits (bounded) until a request is stalling in /stall.
    bool waitForStall(std::chrono::seconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [this] { return stalling_ > 0; });
    }
    int stallingNow() {
        std::lock_guard lock(mutex_);
        return stalling_;
    }
    void releaseStalls() {
        std::lock_guard lock(mutex_);
        // The flag is never lowered again, so a later /stall request is answered without waiting.
        released_ = true;
        changed_.notify_all();
    }

  private:
    void addRoutes() {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                bodies_.push_back(req.body);
            }
            res.set_content(req.body, "application/octet-stream");
        });
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status page", "text/plain");
        });
        server_.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The whole body is known here, so the reply announces its length, unlike the one from
            // /chunked.
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            auto size = std::stoul(req.matches[1]);
            res.set_chunked_content_provider("text/plain", [size](size_t, httplib::DataSink& sink) {
                std::string part(size / 4, 'y');
                for (int i = 0; i < 4; ++i)
                    sink.write(part.data(), part.size());
                std::string rest(size % 4, 'y');
                // A chunk of length zero marks the end of a chunked body, so an empty rest is not
                // written. A size of 1024 gives four parts of 256 and no rest.
                if (!rest.empty()) sink.write(rest.data(), rest.size());
                sink.done();
                return true;
            });
        });
        server_.Get("/redirect/same", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(url("/hello"));
        });
        server_.Get("/redirect/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++stalling_;
            changed_.notify_all();
            // Waiting gives up the mutex, so waitForStall() and other handlers can go on
            // meanwhile. The bound keeps a forgotten release from holding the handler forever.
            changed_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
            --stalling_;
            res.set_content("late", "text/plain");
        });
    }

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> bodies_;
    int stalling_ = 0;
    bool released_ = false;
};
