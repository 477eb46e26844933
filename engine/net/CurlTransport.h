#pragma once
// The desktop's transport: one worker thread runs the queued transfers through a CurlSession.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/net/CurlSession.h"
#include "engine/net/HttpTransport.h"

namespace engine {

class CurlTransport : public HttpTransport {
  public:
    CurlTransport();
    ~CurlTransport() override;

    void start(std::uint64_t id, HttpTransfer transfer) override;
    std::vector<Finished> takeFinished() override;
    bool waitForFinished(std::chrono::milliseconds timeout) override;

  private:
    struct Job {
        std::uint64_t id = 0;
        HttpTransfer transfer;
    };

    void runWorker();
    bool nextJob(Job& job);

    std::mutex mutex_;
    std::condition_variable jobQueued_;
    std::condition_variable jobDone_;
    std::deque<Job> jobs_;
    std::vector<Finished>
        done_;  // a vector: handing over an empty one each frame allocates nothing
    bool stopping_ = false;

    CurlSession session_;
    std::thread worker_;  // last: starts after everything it uses exists
};

}  // namespace engine
