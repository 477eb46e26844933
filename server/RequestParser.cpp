/*
 * Collects one request from the callbacks that Beast's parser makes as bytes arrive. The request
 * line, the fields, the chunk extensions and the trailers are charged to one budget that only
 * shrinks, while body bytes are held to a limit of their own. A breach sets the error code, which
 * stops the parse.
 */
#include "server/RequestParser.h"

#include <boost/beast/http/error.hpp>
#include <cctype>

namespace server {

namespace http = boost::beast::http;

RequestParser::RequestParser(size_t maxHeaderBytes, size_t maxBodyBytes)
    : headerBudget_(maxHeaderBytes), maxBodyBytes_(maxBodyBytes) {
    header_limit(static_cast<std::uint32_t>(maxHeaderBytes));
    body_limit(maxBodyBytes);
}

bool RequestParser::spend(size_t bytes) {
    if (bytes > headerBudget_) return false;
    headerBudget_ -= bytes;
    return true;
}

void RequestParser::on_request_impl(http::verb, string_view method, string_view target, int,
                                    error_code& ec) {
    if (!spend(method.size() + target.size())) ec = http::error::header_limit;
    method_ = std::string(method);
    target_ = std::string(target);
}

// Header fields and trailer fields draw on the same budget; trailers are counted, not kept.
void RequestParser::on_field_impl(http::field, string_view name, string_view value,
                                  error_code& ec) {
    // The 4 added per field makes even short or empty fields use up the budget: a name of 4 bytes
    // with a value of 7 costs 15.
    if (!spend(name.size() + value.size() + 4)) {
        ec = http::error::header_limit;
        return;
    }
    if (headerDone_) return;
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string& kept = headers_[key];
    // A field given twice is one list, as HTTP defines it.
    kept = kept.empty() ? std::string(value) : kept + ", " + std::string(value);
}

size_t RequestParser::on_body_impl(string_view body, error_code& ec) {
    // Checked before appending, so the stored body never exceeds the limit, even when it comes in
    // chunks and its full length is not known beforehand.
    if (body_.size() + body.size() > maxBodyBytes_) {
        ec = http::error::body_limit;
        return 0;
    }
    body_.append(body.data(), body.size());
    return body.size();
}

void RequestParser::on_chunk_header_impl(std::uint64_t, string_view extensions, error_code& ec) {
    if (!spend(extensions.size())) ec = http::error::header_limit;
}

size_t RequestParser::on_chunk_body_impl(std::uint64_t, string_view body, error_code& ec) {
    return on_body_impl(body, ec);
}

}  // namespace server
