#pragma once
// Reads one HTTP request with Boost.Beast's parser, keeping only what the server uses: the
// method, the target, the header fields (names in lower case) and the body. The header and the
// trailer of a chunked body share one budget of bytes, and no field can make the parser throw:
// every fault is an error code the session turns into an answer.

#include <boost/beast/http/basic_parser.hpp>
#include <map>
#include <string>

namespace server {

class RequestParser : public boost::beast::http::basic_parser<true> {
  public:
    RequestParser(size_t maxHeaderBytes, size_t maxBodyBytes);

    const std::string& method() const { return method_; }
    const std::string& target() const { return target_; }
    const std::map<std::string, std::string>& headers() const { return headers_; }
    std::string takeBody() { return std::move(body_); }

  private:
    using error_code = boost::beast::error_code;
    using string_view = boost::beast::string_view;

    void on_request_impl(boost::beast::http::verb, string_view method, string_view target,
                         int version, error_code& ec) override;
    void on_response_impl(int, string_view, int, error_code&) override {}
    void on_field_impl(boost::beast::http::field, string_view name, string_view value,
                       error_code& ec) override;
    void on_header_impl(error_code&) override { headerDone_ = true; }
    void on_body_init_impl(const boost::optional<std::uint64_t>&, error_code&) override {}
    size_t on_body_impl(string_view body, error_code& ec) override;
    void on_chunk_header_impl(std::uint64_t, string_view extensions, error_code& ec) override;
    size_t on_chunk_body_impl(std::uint64_t, string_view body, error_code& ec) override;
    void on_finish_impl(error_code&) override {}

    bool spend(size_t bytes);  // false once the header budget is used up

    size_t headerBudget_;
    size_t maxBodyBytes_;
    bool headerDone_ = false;
    std::string method_, target_;
    std::map<std::string, std::string> headers_;
    std::string body_;
};

}  // namespace server
