#pragma once
// A small HTTP/1.1 server for the companion server's two ports, on Boost.Beast. Every
// connection carries one request and gets its own whole-request deadline, so a client that
// trickles bytes ties up no worker and is dropped when its time is up; a body whose declared
// length is over the limit is refused before a byte of it is read; each client address may
// hold only so many connections at once; stop() closes everything at once. Handlers may answer
// later, from any thread (a report answers once it is committed).

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/HttpObserver.h"

namespace server {

struct HttpRequest {
    std::string method;  // "GET", "POST" ...
    std::string path;    // the target without its query
    std::string body;
    std::string clientAddress;
    std::string authorization;  // the Authorization header, empty when absent
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers = {};  // beside the usual ones
};

// Sends the answer to one request; copies share the request, the first send wins.
class HttpResponder {
  public:
    class Channel;
    explicit HttpResponder(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}
    void send(HttpResponse response) const;
    void sendAfter(std::chrono::milliseconds delay, HttpResponse response) const;

  private:
    std::shared_ptr<Channel> channel_;
};

struct HttpLimits {
    std::chrono::milliseconds requestDeadline{10'000};  // from the connection to the last byte
    std::chrono::milliseconds writeDeadline{10'000};
    size_t maxBodyBytes = 64 * 1024;
    size_t maxHeaderBytes = 16 * 1024;
    int connectionsPerAddress = 128;
    int threads = 4;
    HttpObserver* observer = nullptr;  // told of connections and answers; outlives the server
};

class HttpServer {
  public:
    using Handler = std::function<void(const HttpRequest&, const HttpResponder&)>;

    explicit HttpServer(HttpLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Requests whose method and path match exactly; prefix routes take paths starting with it.
    void route(const std::string& method, const std::string& path, Handler handler);
    void routePrefix(const std::string& method, const std::string& prefix, Handler handler);

    // Binds (0 picks a free port) and starts serving; false with `error` when it cannot.
    bool start(const std::string& address, int port, std::string& error);
    int port() const;
    void stop();  // closes the port and every connection, waits for the threads

    class Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
