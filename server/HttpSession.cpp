#include "server/HttpSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/status.hpp>
#include <utility>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {
constexpr size_t kPieceBytes = 64 * 1024;
// Room in the read buffer beyond the header budget for chunk size lines and the body bytes
// in transit; a trailer that does not fit has overrun the budget anyway.
constexpr size_t kFramingBytes = 4 * 1024;

// An error of Beast's HTTP parser, as opposed to the network's; a connection closed before a
// single byte is no request at all.
bool isParseError(const beast::error_code& error) {
    return error.category() == beast::http::make_error_code(http::error::bad_method).category() &&
           error != http::error::end_of_stream;
}
}  // namespace

std::string HttpRequest::header(const std::string& lowerCaseName) const {
    auto it = headers.find(lowerCaseName);
    return it == headers.end() ? std::string() : it->second;
}

HttpSession::HttpSession(asio::ip::tcp::socket socket, const HttpLimits& limits, Dispatch dispatch,
                         std::string clientAddress, std::function<void()> done)
    : stream_(std::move(socket)),
      buffer_(limits.maxHeaderBytes + kFramingBytes),
      limits_(limits),
      dispatch_(std::move(dispatch)),
      clientAddress_(std::move(clientAddress)),
      done_(std::move(done)) {}

HttpSession::~HttpSession() {
    finish();
}

// The connection no longer counts against its address once its socket is closed.
void HttpSession::finish() {
    // Emptying the callback before the call makes it run once, although both the closing steps and
    // the destructor come here.
    if (auto done = std::exchange(done_, nullptr)) done();
}

void HttpSession::start() {
    parser_.emplace(limits_.maxHeaderBytes, limits_.maxBodyBytes);
    // One deadline for the whole request, however slowly its bytes come.
    stream_.expires_after(limits_.requestDeadline);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, size_t) { self->onRead(error); });
}

void HttpSession::onRead(beast::error_code error) {
    // The path, once the header is read, names the request in the metrics even when its
    // body is refused.
    const std::string& target = parser_->target();
    path_ = target.substr(0, target.find('?'));
    if (error) {
        answerParseError(error);
        return;
    }
    stream_.expires_never();
    HttpRequest request;
    request.method = parser_->method();
    headRequest_ = request.method == "HEAD";
    request.path = path_;
    request.headers = parser_->headers();
    request.body = parser_->takeBody();
    request.clientAddress = clientAddress_;
    parser_.reset();
    dispatch_(request, HttpResponder(shared_from_this()));
}

// Whatever the bytes were, the client gets an answer or a closed connection, never more.
void HttpSession::answerParseError(beast::error_code error) {
    if (error == http::error::body_limit) {
        deliver({413, "text/plain", "body too large\n"}, {});
    } else if (error == http::error::header_limit || error == http::error::buffer_overflow) {
        deliver({431, "text/plain", "header too large\n"}, {});
    } else if (isParseError(error)) {
        deliver({400, "text/plain", "malformed request\n"}, {});
    } else {
        // Past its deadline (the socket is closed already), gone away, or sent nothing.
        stream_.close();
        finish();
    }
}

void HttpSession::deliver(HttpResponse response, std::chrono::milliseconds delay) {
    if (delay.count() <= 0 && answered_.exchange(true)) return;
    auto self = shared_from_this();
    asio::dispatch(stream_.get_executor(), [self, delay, response = std::move(response)] {
        if (delay.count() <= 0) {
            self->write(response);
            return;
        }
        self->delay_.emplace(self->stream_.get_executor(), delay);
        self->delay_->async_wait([self, response](beast::error_code error) {
            if (!error && !self->answered_.exchange(true)) self->write(response);
        });
    });
}

std::string HttpSession::headerText(const HttpResponse& response) {
    const auto status = static_cast<http::status>(response.status);
    std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " +
                       std::string(http::obsolete_reason(status)) +
                       "\r\nServer: gamepack-server\r\nConnection: close\r\n";
    if (response.status != 304) {
        const std::uintmax_t length =
            response.file.empty() ? response.body.size() : response.fileSize;
        text += "Content-Type: " + response.contentType + "\r\n";
        text += "Content-Length: " + std::to_string(length) + "\r\n";
    }
    for (const auto& [name, value] : response.headers)
        text += name + ": " + value + "\r\n";
    return text + "\r\n";
}

void HttpSession::write(HttpResponse response) {
    if (limits_.observer) limits_.observer->answered(path_, response.status);
    if (delay_) delay_->cancel();
    response_ = std::move(response);
    const bool withBody = !headRequest_ && response_.status != 304;
    header_ = headerText(response_);
    bodyLeft_ = 0;
    if (withBody) {
        if (response_.file.empty()) {
            bodyLeft_ = response_.body.size();
        } else {
            file_.open(response_.file, std::ios::binary);
            bodyLeft_ = file_ ? response_.fileSize : 0;
            if (!file_) header_.clear();  // gone since it was found: nothing honest to send
        }
    }
    if (header_.empty()) {
        onWritten();
        return;
    }
    writeNextPiece();
}

// The next piece of the body: a slice of the string, or the file's next bytes read into the
// buffer (none when the file ended early).
asio::const_buffer HttpSession::nextPiece() {
    const size_t size = static_cast<size_t>(std::min<std::uintmax_t>(bodyLeft_, kPieceBytes));
    if (response_.file.empty()) return asio::buffer(response_.body.data() + bodySent_, size);
    piece_.resize(kPieceBytes);
    file_.read(piece_.data(), static_cast<std::streamsize>(size));
    return asio::buffer(piece_.data(), static_cast<size_t>(file_.gcount()));
}

void HttpSession::writeNextPiece() {
    asio::const_buffer out;
    if (!headerSent_) {
        headerSent_ = true;
        out = asio::buffer(header_);
    } else {
        // A file that shrank since it was found ends the answer short, and the close says so.
        out = bodyLeft_ > 0 ? nextPiece() : asio::const_buffer();
        if (out.size() == 0) {
            onWritten();
            return;
        }
        bodyLeft_ -= out.size();
        bodySent_ += out.size();
    }
    // Sending is bounded by progress: each piece has its own idle deadline.
    stream_.expires_after(limits_.sendIdle);
    asio::async_write(stream_, out, [self = shared_from_this()](beast::error_code error, size_t) {
        if (error) {
            self->stream_.close();
            self->finish();
            return;
        }
        self->writeNextPiece();
    });
}

void HttpSession::onWritten() {
    beast::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    stream_.close();
    finish();
}

}  // namespace server
