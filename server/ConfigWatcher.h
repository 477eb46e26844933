#pragma once
// Watches one file by polling its modification time, size and inode (an editor that writes a
// new file and renames it over the old one changes the inode), and calls back from its own
// thread when any of them changed and then stayed the same for one more look, so a file still
// being written in place is not read half-way.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace server {

class ConfigWatcher {
  public:
    ConfigWatcher(std::string path, std::chrono::milliseconds interval,
                  std::function<void()> changed);
    ~ConfigWatcher();  // stops the thread
    ConfigWatcher(const ConfigWatcher&) = delete;
    ConfigWatcher& operator=(const ConfigWatcher&) = delete;

  private:
    struct Stamp {
        long long modifiedNs = 0, size = -1, inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stampNow() const;
    void watch();

    std::string path_;
    std::chrono::milliseconds interval_;
    std::function<void()> changed_;
    Stamp last_;     // of the file last reported (or found at the start)
    Stamp pending_;  // a change seen at the last look, not yet reported
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
