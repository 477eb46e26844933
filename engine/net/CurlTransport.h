#pragma once
// The desktop's transport: each lane has a worker thread that runs its queued transfers through
// a CurlSession of its own. A lane's thread starts with the lane's first transfer.

#include <array>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/net/CurlSession.h"
#include "engine/net/HttpTransport.h"

namespace engine {

class CurlTransport : public HttpTransport {
  public:
    CurlTransport() = default;
    ~CurlTransport() override;

    void start(std::uint64_t id, HttpTransfer transfer) override;
    std::vector<Finished> takeFinished() override;
    bool waitForFinished(std::chrono::milliseconds timeout) override;

  private:
    struct Job {
        std::uint64_t id = 0;
        HttpTransfer transfer;
    };
    struct Lane {
        std::deque<Job> jobs;
        std::condition_variable jobQueued;
        CurlSession session;
        std::thread worker;
    };

    void runWorker(Lane& lane);
    bool nextJob(Lane& lane, Job& job);

    std::mutex mutex_;  // guards every lane's jobs, done_ and stopping_
    std::condition_variable jobDone_;
    std::array<std::unique_ptr<Lane>, kLanes> lanes_;
    std::vector<Finished>
        done_;  // a vector: handing over an empty one each frame allocates nothing
    bool stopping_ = false;
};

}  // namespace engine
