#include "server/HttpServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "server/HttpSession.h"

namespace server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

void HttpResponder::send(HttpResponse response) const {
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
    void onAccepted(tcp::socket socket);
    bool admit(const std::string& address);
    void release(const std::string& address);
    void dispatch(const HttpRequest& request, const HttpResponder& responder) const;

    HttpLimits limits;
    std::vector<Route> routes;
    // Declared before the I/O context: sessions still queued in it count down on destruction.
    std::mutex countsMutex;
    std::map<std::string, int> connectionsByAddress;
    asio::io_context context;
    std::optional<tcp::acceptor> acceptor;
    std::vector<std::thread> threads;
    int port = 0;
};

void HttpServer::Impl::accept() {
    acceptor->async_accept(asio::make_strand(context),
                           [this](boost::system::error_code error, tcp::socket socket) {
                               if (error == asio::error::operation_aborted) return;
                               if (!error) onAccepted(std::move(socket));
                               accept();
                           });
}

void HttpServer::Impl::onAccepted(tcp::socket socket) {
    boost::system::error_code error;
    const tcp::endpoint peer = socket.remote_endpoint(error);
    if (error) return;
    std::string address = peer.address().to_string();
    // Over its share the connection is closed at once: one address cannot take the server.
    if (!admit(address)) return;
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
    int& count = connectionsByAddress[address];
    if (count >= limits.connectionsPerAddress) return false;
    ++count;
    if (limits.observer) limits.observer->connectionOpened();
    return true;
}

void HttpServer::Impl::release(const std::string& address) {
    std::lock_guard lock(countsMutex);
    auto it = connectionsByAddress.find(address);
    if (it != connectionsByAddress.end() && --it->second <= 0) connectionsByAddress.erase(it);
    if (limits.observer) limits.observer->connectionClosed();
}

void HttpServer::Impl::dispatch(const HttpRequest& request, const HttpResponder& responder) const {
    bool pathKnown = false;
    for (const Route& route : routes) {
        const bool matches =
            route.prefix ? request.path.rfind(route.path, 0) == 0 : request.path == route.path;
        if (!matches) continue;
        pathKnown = true;
        if (route.method == request.method) {
            route.handler(request, responder);
            return;
        }
    }
    if (pathKnown)
        responder.send({405, "text/plain", "method not allowed\n"});
    else
        responder.send({404, "text/plain", "not found\n"});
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
        impl_->threads.emplace_back([this] { impl_->context.run(); });
    return true;
}

int HttpServer::port() const {
    return impl_->port;
}

void HttpServer::stop() {
    impl_->context.stop();
    for (auto& thread : impl_->threads)
        thread.join();
    impl_->threads.clear();
}

}  // namespace server
