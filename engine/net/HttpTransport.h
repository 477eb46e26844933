#pragma once
// Where HttpClient's transfers run. The transfers of one lane run one at a time in the order they
// were started, the lanes side by side; finished ones wait inside the transport until the main
// thread takes them. Destroying the
// transport ends the transfer in flight and drops the queued and finished ones.
// One backend is compiled in, and create() makes it: CurlTransport (libcurl on a worker
// thread) on the desktop, FetchTransport (the browser's fetch, no thread) on the web.

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/net/HttpResult.h"
#include "engine/net/HttpTransfer.h"

namespace engine {

class HttpTransport {
  public:
    struct Finished {
        std::uint64_t id = 0;
        HttpResult result;
    };

    static constexpr int kLanes = 4;

    static std::unique_ptr<HttpTransport> create();
    virtual ~HttpTransport() = default;

    virtual void start(std::uint64_t id, HttpTransfer transfer) = 0;  // queued behind the others
    virtual std::vector<Finished> takeFinished() = 0;                 // in the order they ended
    // Blocks until a finished transfer waits or the time-out passes; true if one waits.
    // Without a thread of its own (the web) it only tells, without waiting.
    virtual bool waitForFinished(std::chrono::milliseconds timeout) = 0;
};

}  // namespace engine
