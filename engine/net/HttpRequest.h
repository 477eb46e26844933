#pragma once
// One HTTP request for HttpClient: method, URL, body bytes, extra header lines, its own time-out
// and lane, a tag, the callback that receives the response on the main thread, and user data the
// caller keeps here.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Object {
  public:
    enum class Method { Get, Post };
    using Callback = std::function<void(HttpClient* client, Ref<HttpResponse> response)>;
    // Why a reply body is unusable, or empty when it is fine.
    using ReplyCheck = std::function<std::string(const std::vector<char>& body)>;

    void setMethod(Method method) { method_ = method; }
    Method method() const { return method_; }
    const char* methodName() const { return method_ == Method::Post ? "POST" : "GET"; }
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& url() const { return url_; }
    void setBody(std::string_view bytes) { body_.assign(bytes.begin(), bytes.end()); }
    void setBody(std::vector<char> bytes) { body_ = std::move(bytes); }
    const std::vector<char>& body() const { return body_; }
    // Extra header lines, each "Name: value".
    void setHeaders(std::vector<std::string> lines) { headers_ = std::move(lines); }
    const std::vector<std::string>& headers() const { return headers_; }
    // The whole transfer must end within this time; zero (the default): the client's read
    // time-out.
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds timeout() const { return timeout_; }
    // Requests of one lane run one at a time in the order sent; lanes run side by side, so a
    // slow download on its own lane holds up no other request. Lane 0 is the default.
    void setLane(int lane) { lane_ = lane; }
    int lane() const { return lane_; }
    // Runs on the network thread (on the web, where there is none, on the main thread when the
    // reply is taken) for a reply that succeeded, so that costly checking of the body stays off
    // the main loop; an answer fails the response with it as the error text. It must be safe
    // to call from another thread: plain work on the body, no engine objects.
    void setReplyCheck(ReplyCheck check) { check_ = std::move(check); }
    const ReplyCheck& replyCheck() const { return check_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& tag() const { return tag_; }
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& responseCallback() const { return callback_; }
    void setUserData(Ref<Object> data) { userData_ = std::move(data); }
    const Ref<Object>& userData() const { return userData_; }

  private:
    Method method_ = Method::Get;
    std::string url_;
    std::vector<char> body_;
    std::vector<std::string> headers_;
    std::chrono::milliseconds timeout_{0};
    int lane_ = 0;
    ReplyCheck check_;
    std::string tag_;
    Callback callback_;
    Ref<Object> userData_;
};

}  // namespace engine
