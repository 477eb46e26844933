#pragma once
// One connection of the HTTP server: reads one request within the deadline, hands it to the
// route's handler and writes the answer the handler sends (now or later), then closes.

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>
#include <optional>

#include "server/HttpServer.h"

namespace server {

class HttpResponder::Channel {
  public:
    virtual ~Channel() = default;
    virtual void deliver(HttpResponse response, std::chrono::milliseconds delay) = 0;
};

class HttpSession : public HttpResponder::Channel,
                    public std::enable_shared_from_this<HttpSession> {
  public:
    // Called with each complete request; `done` when the session ends (the address count).
    using Dispatch = std::function<void(const HttpRequest&, const HttpResponder&)>;

    HttpSession(boost::asio::ip::tcp::socket socket, const HttpLimits& limits, Dispatch dispatch,
                std::string clientAddress, std::function<void()> done);
    ~HttpSession() override;

    void start();
    void deliver(HttpResponse response, std::chrono::milliseconds delay) override;

  private:
    void onRead(boost::system::error_code error);
    void write(HttpResponse response);
    void onWritten();
    void finish();

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    std::optional<boost::beast::http::response<boost::beast::http::string_body>> response_;
    std::optional<boost::asio::steady_timer> delay_;
    const HttpLimits& limits_;
    Dispatch dispatch_;
    std::string clientAddress_;
    std::string path_;  // of the request, once its header is read
    std::function<void()> done_;
    std::atomic<bool> answered_{false};
};

}  // namespace server
