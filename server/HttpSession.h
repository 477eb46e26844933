#pragma once
// One connection of the HTTP server: reads one request within the deadline, hands it to the
// route's handler and writes the answer the handler sends (now or later), then closes. The
// answer goes out in pieces through one bounded buffer, whether it is a string or a file, and
// each piece has its own idle deadline: a slow reader gets everything, a stalled one is dropped.

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "server/HttpServer.h"
#include "server/RequestParser.h"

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

    // The status line and header fields of an answer; a HEAD answer names the length the
    // body would have.
    static std::string headerText(const HttpResponse& response);

  private:
    void onRead(boost::system::error_code error);
    void answerParseError(boost::system::error_code error);
    void write(HttpResponse response);
    void writeNextPiece();
    boost::asio::const_buffer nextPiece();
    void onWritten();
    void finish();

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<RequestParser> parser_;
    bool headRequest_ = false;
    std::optional<boost::asio::steady_timer> delay_;
    const HttpLimits& limits_;
    Dispatch dispatch_;
    std::string clientAddress_;
    std::string path_;  // of the request, once its header is read
    std::function<void()> done_;
    std::atomic<bool> answered_{false};

    // The answer being sent: its header, then its body from `response_.body` or `file_`.
    HttpResponse response_;
    std::string header_;
    std::ifstream file_;
    std::uintmax_t bodyLeft_ = 0;
    size_t bodySent_ = 0;
    bool headerSent_ = false;
    std::vector<char> piece_;  // allocated once there is a file to send
};

}  // namespace server
