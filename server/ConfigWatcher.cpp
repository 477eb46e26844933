/*
 * Polls one file's stamp on a private thread and runs the callback there once a changed stamp
 * repeats, until the destructor wakes and joins that thread.
 */
#include "server/ConfigWatcher.h"

#include <sys/stat.h>

namespace server {

ConfigWatcher::ConfigWatcher(std::string path, std::chrono::milliseconds interval,
                             std::function<void()> changed)
    : path_(std::move(path)), interval_(interval), changed_(std::move(changed)) {
    last_ = pending_ = stampNow();
    thread_ = std::thread([this] { watch(); });
}

ConfigWatcher::~ConfigWatcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// A file that is gone has no stamp; its coming back counts as a change.
ConfigWatcher::Stamp ConfigWatcher::stampNow() const {
    struct stat info {};
    if (stat(path_.c_str(), &info) != 0) return {};
    return {static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
            static_cast<long long>(info.st_size), static_cast<long long>(info.st_ino)};
}

void ConfigWatcher::watch() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
        const Stamp now = stampNow();
        // With looks A, B, C, C only the second C is reported, as B did not hold for two looks.
        const bool settled = now == pending_;
        pending_ = now;
        if (now == last_ || now.size < 0 || !settled) continue;
        last_ = now;
        // Unlocked so the destructor can set the stop flag meanwhile; its join still waits for the
        // callback to return.
        lock.unlock();
        changed_();
        lock.lock();
    }
}

}  // namespace server
