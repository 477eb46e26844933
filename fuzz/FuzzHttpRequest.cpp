// The companion server's reading of one request (start line, header fields, lengths, chunked
// bodies, chunk extensions, trailers) through the real session: the input arrives on a
// connection as a client would send it, the route echoes the body, and whatever the bytes were,
// the session ends with an HTTP answer or a plain close, never a crash or a hang.
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "server/HttpSession.h"

namespace {

std::string readAll(int fd) {
    std::string out;
    char buffer[16 * 1024];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        out.append(buffer, size_t(n));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
    boost::asio::io_context context;
    boost::asio::ip::tcp::socket socket(context);
    socket.assign(boost::asio::ip::tcp::v4(), fds[0]);
    server::HttpLimits limits;
    limits.requestDeadline = std::chrono::seconds(2);
    auto session = std::make_shared<server::HttpSession>(
        std::move(socket), limits,
        [](const server::HttpRequest& request, const server::HttpResponder& responder) {
            responder.send({200, "text/plain", request.body});
        },
        "fuzz", [] {});
    session->start();
    session.reset();
    // The whole input, then the end of what the client sends (inputs stay below the socket's
    // buffer, so this never waits on the server).
    if (write(fds[1], data, size) != ssize_t(size)) std::abort();
    shutdown(fds[1], SHUT_WR);
    context.run();
    const std::string answer = readAll(fds[1]);
    close(fds[1]);
    if (!answer.empty() && answer.rfind("HTTP/1.1 ", 0) != 0) std::abort();
    return 0;
}
