#pragma once
// A small HTTP/1.1 server for the companion server's two ports, on Boost.Beast. Every
// connection carries one request and gets its own deadline for receiving it, so a client that
// trickles bytes ties up no worker and is dropped when its time is up; the answer is sent for
// as long as the client keeps taking it, and dropped when it stalls. A body whose declared
// length is over the limit is refused before a byte of it is read; malformed requests get 400;
// each client address may hold only so many connections at once, and all of them together stay
// below the descriptor limit; stop() closes everything at once. Handlers may answer later, from
// any thread (a report answers once it is committed). HEAD is served by the GET route.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/HttpObserver.h"

namespace server {

struct HttpRequest {
    std::string method;                          // "GET", "POST" ...
    std::string path;                            // the target without its query
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string clientAddress;

    std::string header(const std::string& lowerCaseName) const;  // "" when absent
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // beside type and length
    // When set, the body is this file's first `fileSize` bytes, streamed, instead of `body`.
    std::filesystem::path file;
    std::uintmax_t fileSize = 0;
};

// Sends the answer to one request; copies share the request, the first send wins (a delayed
// send counts when its time comes, so it can stand as the answer for a slow one).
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
    std::chrono::milliseconds sendIdle{30'000};         // an answer stalled this long is dropped
    size_t maxBodyBytes = 64 * 1024;
    size_t maxHeaderBytes = 16 * 1024;  // the header and a chunked body's trailer together
    int connectionsPerAddress = 128;
    int maxConnections = 4096;  // all addresses together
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
