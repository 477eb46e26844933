#include "server/HttpServer.h"

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "server/HttpSession.h"

namespace server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

void HttpResponder::send(HttpResponse response) const {
    // The empty delay is zero milliseconds, which the session treats as "write at once".
    channel_->deliver(std::move(response), {});
}

void HttpResponder::sendAfter(std::chrono::milliseconds delay, HttpResponse response) const {
    channel_->deliver(std::move(response), delay);
}

class HttpServer::Impl {
  public:
    struct Route {
        std::string method, path;
        bool prefix = false;
        Handler handler;
    };

    explicit Impl(HttpLimits limits) : limits(limits) {}

    void accept();
    void acceptLater();
    void onAccepted(tcp::socket socket);
    void run();
    bool admit(const std::string& address);
    void release(const std::string& address);
    void dispatch(const HttpRequest& request, const HttpResponder& responder) const;

    HttpLimits limits;
    std::vector<Route> routes;
    // Declared before the I/O context: sessions still queued in it count down on destruction.
    std::mutex countsMutex;
    std::map<std::string, int> connectionsByAddress;
    int connections = 0;
    asio::io_context context;
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::steady_timer> acceptPause;
    std::chrono::milliseconds acceptBackOff{0};
    std::vector<std::thread> threads;
    int port = 0;
};

void HttpServer::Impl::accept() {
    acceptor->async_accept(asio::make_strand(context),
                           [this](boost::system::error_code error, tcp::socket socket) {
                               if (error == asio::error::operation_aborted) return;
                               if (error) {
                                   acceptLater();
                                   return;
                               }
                               acceptBackOff = {};
                               onAccepted(std::move(socket));
                               accept();
                           });
}

// Accepting fails when the process is out of descriptors; trying again at once would only spin,
// so the pause doubles up to a second while the failures last.
void HttpServer::Impl::acceptLater() {
    using namespace std::chrono_literals;
    acceptBackOff = std::clamp(acceptBackOff * 2, 10ms, std::chrono::milliseconds(1000));
    acceptPause.emplace(context, acceptBackOff);
    acceptPause->async_wait([this](boost::system::error_code error) {
        if (!error) accept();
    });
}

// A fault in one handler must not end the server: it is logged and the thread goes on.
void HttpServer::Impl::run() {
    for (;;) {
        try {
            context.run();
            return;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gamepack-server: a request failed: %s\n", e.what());
        }
    }
}

void HttpServer::Impl::onAccepted(tcp::socket socket) {
    boost::system::error_code error;
    const tcp::endpoint peer = socket.remote_endpoint(error);
    // A client that has already gone has no remote address; its socket closes as it goes out of
    // scope, before it was counted.
    if (error) return;
    std::string address = peer.address().to_string();
    // Over its share, or over the total, the connection is closed at once: one address cannot
    // take the server, and all of them cannot take its last descriptors.
    if (!admit(address)) return;
    // From here the session owns the count taken by admit(), and gives it back through the last
    // argument. The pending operations that start() sets up keep the session alive after this
    // pointer is gone.
    auto session = std::make_shared<HttpSession>(
        std::move(socket), limits,
        [this](const HttpRequest& request, const HttpResponder& responder) {
            dispatch(request, responder);
        },
        address, [this, address] { release(address); });
    session->start();
}

bool HttpServer::Impl::admit(const std::string& address) {
    std::lock_guard lock(countsMutex);
    if (connections >= limits.maxConnections) return false;
    int& count = connectionsByAddress[address];
    if (count >= limits.connectionsPerAddress) return false;
    ++count;
    ++connections;
    if (limits.observer) limits.observer->connectionOpened();
    return true;
}

void HttpServer::Impl::release(const std::string& address) {
    std::lock_guard lock(countsMutex);
    --connections;
    auto it = connectionsByAddress.find(address);
    if (it != connectionsByAddress.end() && --it->second <= 0) connectionsByAddress.erase(it);
    if (limits.observer) limits.observer->connectionClosed();
}

// HEAD is answered by the GET route (the session leaves the body out); a path known under
// other methods gets 405 with the methods it takes.
void HttpServer::Impl::dispatch(const HttpRequest& request, const HttpResponder& responder) const {
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    std::set<std::string> allowed;
    for (const Route& route : routes) {
        const bool matches =
            route.prefix ? request.path.rfind(route.path, 0) == 0 : request.path == route.path;
        if (!matches) continue;
        if (route.method == method) {
            route.handler(request, responder);
            return;
        }
        allowed.insert(route.method);
        if (route.method == "GET") allowed.insert("HEAD");
    }
    if (allowed.empty()) {
        responder.send({404, "text/plain", "not found\n"});
        return;
    }
    std::string allow;
    for (const std::string& name : allowed)
        allow += (allow.empty() ? "" : ", ") + name;
    HttpResponse response{405, "text/plain", "method not allowed\n"};
    response.headers.emplace_back("Allow", allow);
    responder.send(std::move(response));
}

HttpServer::HttpServer(HttpLimits limits) : impl_(std::make_unique<Impl>(limits)) {}

HttpServer::~HttpServer() {
    stop();
}

void HttpServer::route(const std::string& method, const std::string& path, Handler handler) {
    impl_->routes.push_back({method, path, false, std::move(handler)});
}

void HttpServer::routePrefix(const std::string& method, const std::string& prefix,
                             Handler handler) {
    impl_->routes.push_back({method, prefix, true, std::move(handler)});
}

bool HttpServer::start(const std::string& address, int port, std::string& error) {
    boost::system::error_code ec;
    const auto ip = asio::ip::make_address(address, ec);
    if (ec) {
        error = "bad address " + address + ": " + ec.message();
        return false;
    }
    tcp::acceptor& acceptor = impl_->acceptor.emplace(impl_->context);
    const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
    acceptor.open(endpoint.protocol(), ec);
    // Address reuse lets a restarted server bind at once; port sharing stays off, so a second
    // server on a port in use fails instead of quietly splitting the traffic.
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(256, ec);  // many clients connecting at once
    if (ec) {
        error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + ec.message();
        impl_->acceptor.reset();
        return false;
    }
    impl_->port = acceptor.local_endpoint().port();
    impl_->accept();
    for (int i = 0; i < std::max(1, impl_->limits.threads); ++i)
        impl_->threads.emplace_back([this] { impl_->run(); });
    return true;
}

int HttpServer::port() const {
    return impl_->port;
}

// Must not be called from a handler, because a thread cannot join itself.
void HttpServer::stop() {
    impl_->context.stop();
    for (auto& thread : impl_->threads)
        thread.join();
    // With the list empty, the destructor's call after an explicit stop() has nothing left to
    // join.
    impl_->threads.clear();
}

}  // namespace server
