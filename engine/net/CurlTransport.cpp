/*
 * Queues transfers for a single worker thread and collects their results until the owner takes
 * them. The mutex guards both queues and stopping_, but is released while a transfer runs, so
 * start() and takeFinished() do not wait for the network.
 */
#include "engine/net/CurlTransport.h"

#include <utility>

namespace engine {

std::unique_ptr<HttpTransport> HttpTransport::create() {
    return std::make_unique<CurlTransport>();
}

CurlTransport::CurlTransport() : worker_([this] { runWorker(); }) {}

CurlTransport::~CurlTransport() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Comes after stopping_ is set, so the worker drops the cancelled result and leaves. The join
    // must end before the members it uses are destroyed.
    session_.cancel();
    jobQueued_.notify_all();
    worker_.join();
}

void CurlTransport::start(std::uint64_t id, HttpTransfer transfer) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({id, std::move(transfer)});
    }
    jobQueued_.notify_one();
}

bool CurlTransport::nextJob(Job& job) {
    std::unique_lock lock(mutex_);
    jobQueued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // Stopping wins over queued jobs, which are then dropped.
    if (stopping_) return false;
    job = std::move(jobs_.front());
    jobs_.pop_front();
    return true;
}

void CurlTransport::runWorker() {
    Job job;
    while (nextJob(job)) {
        HttpResult result = session_.perform(job.transfer);
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            done_.push_back({job.id, std::move(result)});
        }
        jobDone_.notify_all();
    }
}

bool CurlTransport::waitForFinished(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate returns at once for results already waiting and ignores spurious wakeups.
    return jobDone_.wait_for(lock, timeout, [this] { return !done_.empty(); });
}

std::vector<HttpTransport::Finished> CurlTransport::takeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

}  // namespace engine
