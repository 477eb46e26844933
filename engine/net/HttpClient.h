#pragma once
// The engine's HTTP client. Requests run in order, one at a time on each lane (see
// HttpRequest::setLane), on the platform's transport
// (a network thread on the desktop, the browser's fetch on the web); finished responses wait
// until the main loop calls dispatchPendingResponses() (the director does at the start of each
// step), so every callback runs on the main thread.
// destroyInstance() cancels the transfer in flight and drops every pending callback.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/HttpTransport.h"

namespace engine {

class HttpClient {
    struct Key {  // only getInstance() can make a client
        explicit Key() = default;
    };

  public:
    using RequestObserver = std::function<void(const HttpRequest& request)>;  // on send
    using ReplyObserver = std::function<void(const HttpResponse& response)>;  // on delivery

    static HttpClient* getInstance();        // made on first use
    static void destroyInstance();           // no callback runs for requests not yet delivered
    static void dispatchPendingResponses();  // main thread: runs the finished requests' callbacks
    static void setRequestObserver(RequestObserver observer);  // for the trace; null: none
    static void setReplyObserver(ReplyObserver observer);

    void send(Ref<HttpRequest> request);  // queued behind the requests sent before
    void setConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }
    std::chrono::milliseconds connectTimeout() const { return connectTimeout_; }
    // The whole transfer must end within the read time-out.
    void setReadTimeout(std::chrono::milliseconds timeout) { readTimeout_ = timeout; }
    std::chrono::milliseconds readTimeout() const { return readTimeout_; }
    void setMaxReplyBytes(std::size_t bytes) { maxReplyBytes_ = bytes; }
    std::size_t maxReplyBytes() const { return maxReplyBytes_; }
    // Blocks until a response waits for dispatch or the time-out passes; true if one waits.
    // On the web it cannot block and only tells.
    bool waitForResponse(std::chrono::milliseconds timeout);

    explicit HttpClient(Key);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

  private:
    void deliver(HttpTransport::Finished finished);

    std::chrono::milliseconds connectTimeout_{10'000};
    std::chrono::milliseconds readTimeout_{30'000};
    std::size_t maxReplyBytes_ = 8u << 20;

    // The requests (and their callbacks) by transfer id until delivered.
    std::map<std::uint64_t, Ref<HttpRequest>> inFlight_;
    std::uint64_t nextTransferId_ = 1;
    std::unique_ptr<HttpTransport> transport_;
};

}  // namespace engine
