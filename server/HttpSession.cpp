#include "server/HttpSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <utility>

namespace server {

namespace beast = boost::beast;
namespace http = beast::http;

HttpSession::HttpSession(boost::asio::ip::tcp::socket socket, const HttpLimits& limits,
                         Dispatch dispatch, std::string clientAddress, std::function<void()> done)
    : stream_(std::move(socket)),
      limits_(limits),
      dispatch_(std::move(dispatch)),
      clientAddress_(std::move(clientAddress)),
      done_(std::move(done)) {}

HttpSession::~HttpSession() {
    finish();
}

// The connection no longer counts against its address once its socket is closed.
void HttpSession::finish() {
    if (auto done = std::exchange(done_, nullptr)) done();
}

void HttpSession::start() {
    parser_.emplace();
    parser_->body_limit(limits_.maxBodyBytes);
    parser_->header_limit(static_cast<std::uint32_t>(limits_.maxHeaderBytes));
    // One deadline for the whole request, however slowly its bytes come.
    stream_.expires_after(limits_.requestDeadline);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, size_t) { self->onRead(error); });
}

void HttpSession::onRead(beast::error_code error) {
    const std::string target(parser_->get().target());
    path_ = target.substr(0, target.find('?'));
    if (error == http::error::body_limit) {
        deliver({413, "text/plain", "body too large\n"}, {});
        return;
    }
    if (error == http::error::header_limit) {
        deliver({431, "text/plain", "header too large\n"}, {});
        return;
    }
    // A request past its deadline has had its socket closed already; one that went away or
    // sent no HTTP just ends too.
    if (error) {
        stream_.close();
        finish();
        return;
    }
    stream_.expires_never();
    auto& message = parser_->get();
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.path = path_;
    request.body = std::move(message.body());
    if (auto it = message.find(http::field::authorization); it != message.end())
        request.authorization = std::string(it->value());
    request.clientAddress = clientAddress_;
    dispatch_(request, HttpResponder(shared_from_this()));
}

void HttpSession::deliver(HttpResponse response, std::chrono::milliseconds delay) {
    if (answered_.exchange(true)) return;
    auto self = shared_from_this();
    boost::asio::dispatch(stream_.get_executor(), [self, delay, response = std::move(response)] {
        if (delay.count() <= 0) {
            self->write(response);
            return;
        }
        self->delay_.emplace(self->stream_.get_executor(), delay);
        self->delay_->async_wait([self, response](beast::error_code error) {
            if (!error) self->write(response);
        });
    });
}

void HttpSession::write(HttpResponse response) {
    response_.emplace(static_cast<http::status>(response.status), 11);
    response_->set(http::field::server, "gamepack-server");
    response_->set(http::field::content_type, response.contentType);
    response_->keep_alive(false);  // one request a connection
    for (const auto& [name, value] : response.headers)
        response_->set(name, value);
    if (limits_.observer) limits_.observer->answered(path_, response.status);
    response_->body() = std::move(response.body);
    response_->prepare_payload();
    stream_.expires_after(limits_.writeDeadline);
    http::async_write(stream_, *response_, [self = shared_from_this()](beast::error_code, size_t) {
        self->onWritten();
    });
}

void HttpSession::onWritten() {
    beast::error_code ignored;
    stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    stream_.close();
    finish();
}

}  // namespace server
