#pragma once
// A scriptable HTTP server on 127.0.0.1 (ephemeral port) for the client tests: the init reply
// (status and body, any bytes), pictures by name, a picture that breaks off mid-transfer, and
// the two report paths. It records every request it receives.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ClientTestServer {
  public:
    struct Received {
        std::string method, path, body;
    };

    ClientTestServer() {
        server_.set_keep_alive_max_count(1);
        addRoutes();
        // The library listens with a backlog of 5: on a loaded machine the surplus connections
        // wait seconds for a retransmitted handshake. Listening again raises the backlog.
        socket_t listening = INVALID_SOCKET;
        server_.set_socket_options([&listening](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            listening = sock;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ > 0 && listening != INVALID_SOCKET) ::listen(listening, 256);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is lost on a server that is not listening yet: wait (bounded) until it is.
        for (int i = 0; i < 5000 && port_ > 0 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ClientTestServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();  // ends a delayed reply at once
        server_.stop();
        thread_.join();
    }

    bool started() const { return port_ > 0; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void setInitReply(std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        initBody_ = std::move(body);
        initStatus_ = status;
    }
    void setInitDelay(std::chrono::milliseconds delay) {
        std::lock_guard lock(mutex_);
        initDelay_ = delay;
    }
    void addPicture(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        pictures_[name] = std::move(bytes);
    }
    void servePicturesAnyName(std::string bytes) {  // every /img/ name answers these bytes
        std::lock_guard lock(mutex_);
        anyPicture_ = std::move(bytes);
    }
    std::vector<Received> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    int countGets() {
        int count = 0;
        for (const auto& r : received())
            count += r.method == "GET";
        return count;
    }

  private:
    void record(const httplib::Request& req) {
        std::lock_guard lock(mutex_);
        received_.push_back({req.method, req.path, req.body});
    }

    void addRoutes() {
        server_.Post("/init", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::unique_lock lock(mutex_);
            stopped_.wait_for(lock, initDelay_, [this] { return stopping_; });
            res.status = initStatus_;
            res.set_content(initBody_, "application/json");
        });
        server_.Get(R"(/img/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::lock_guard lock(mutex_);
            auto it = pictures_.find(req.matches[1].str());
            if (it != pictures_.end()) {
                res.set_content(it->second, "image/png");
            } else if (!anyPicture_.empty()) {
                res.set_content(anyPicture_, "image/png");
            } else {
                res.status = 404;
            }
        });
        // Promises 1000 bytes, sends 10 and drops the connection.
        server_.Get(R"(/broken/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content_provider(1000, "image/png",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset > 0) return false;
                                         sink.write("0123456789", 10);
                                         return false;
                                     });
        });
        server_.Post(R"(/rpc/mobile/advertise/(show|click))",
                     [this](const httplib::Request& req, httplib::Response& res) {
                         record(req);
                         res.set_content("{}", "application/json");
                     });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::string initBody_ = "{}";
    int initStatus_ = 200;
    std::chrono::milliseconds initDelay_{0};
    bool stopping_ = false;
    std::condition_variable stopped_;
    std::map<std::string, std::string> pictures_;
    std::string anyPicture_;
    std::vector<Received> received_;
};
