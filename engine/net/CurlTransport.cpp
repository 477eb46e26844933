/*
 * Queues transfers by lane and runs them on worker threads, which hand results back through one
 * shared list. start() adds a job under the mutex, and the lane's worker takes it through
 * nextJob(). The worker performs the transfer and its reply check with the mutex released, so
 * other lanes and the main thread go on meanwhile.
 */
#include "engine/net/CurlTransport.h"

#include <utility>

namespace engine {

std::unique_ptr<HttpTransport> HttpTransport::create() {
    return std::make_unique<CurlTransport>();
}

CurlTransport::~CurlTransport() {
    {
        // Set under the mutex so that a worker cannot test the flag, miss the change and then
        // sleep through the notify.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // All lanes are cancelled and woken before the first join, so they wind down together.
    for (auto& lane : lanes_) {
        if (!lane) continue;
        lane->session.cancel();
        lane->jobQueued.notify_all();
    }
    for (auto& lane : lanes_)
        if (lane) lane->worker.join();
}

void CurlTransport::start(std::uint64_t id, HttpTransfer transfer) {
    Lane* lane = nullptr;
    {
        std::lock_guard lock(mutex_);
        auto& slot = lanes_[static_cast<size_t>(transfer.lane)];
        if (!slot) {
            slot = std::make_unique<Lane>();
            Lane* made = slot.get();
            made->worker = std::thread([this, made] { runWorker(*made); });
        }
        lane = slot.get();
        lane->jobs.push_back({id, std::move(transfer)});
    }
    lane->jobQueued.notify_one();
}

bool CurlTransport::nextJob(Lane& lane, Job& job) {
    std::unique_lock lock(mutex_);
    lane.jobQueued.wait(lock, [&] { return stopping_ || !lane.jobs.empty(); });
    // Tested before the queue is read: jobs still queued at shutdown are dropped.
    if (stopping_) return false;
    job = std::move(lane.jobs.front());
    lane.jobs.pop_front();
    return true;
}

void CurlTransport::runWorker(Lane& lane) {
    Job job;
    while (nextJob(lane, job)) {
        HttpResult result = lane.session.perform(job.transfer);
        result.applyCheck(job.transfer.check);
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
    return jobDone_.wait_for(lock, timeout, [this] { return !done_.empty(); });
}

std::vector<HttpTransport::Finished> CurlTransport::takeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

}  // namespace engine
