#pragma once
// The engine's HTTP client. Requests run in order on one network thread; finished responses
// wait until the main loop calls dispatchPendingResponses() (the director does at the start of
// each step), so every callback runs on the main thread.
// destroyInstance() cancels the transfer in flight and drops every pending callback.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/CurlSession.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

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
    bool waitForResponse(std::chrono::milliseconds timeout);

    explicit HttpClient(Key);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

  private:
    struct Job {
        std::uint64_t id = 0;
        HttpTransfer transfer;
    };
    struct Done {
        std::uint64_t id = 0;
        HttpResult result;
    };

    void runWorker();
    bool nextJob(Job& job);
    std::vector<Done> takeDone();
    void deliver(Done done);

    std::chrono::milliseconds connectTimeout_{10'000};
    std::chrono::milliseconds readTimeout_{30'000};
    std::size_t maxReplyBytes_ = 8u << 20;

    // Main thread only: the requests (and their callbacks) by job id until delivered.
    std::map<std::uint64_t, Ref<HttpRequest>> inFlight_;
    std::uint64_t nextJobId_ = 1;

    // Shared with the network thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable jobQueued_;
    std::condition_variable jobDone_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;  // a vector: handing over an empty one each frame allocates nothing
    bool stopping_ = false;

    CurlSession session_;
    std::thread worker_;  // last: starts after everything it uses exists
};

}  // namespace engine
