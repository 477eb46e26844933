#pragma once
// The init-data configuration in force, replaced while the server runs: reload() reads the
// file again, checks it (its JSON, the types the app reads, the pictures it names in the
// pictures folder) and takes it only when nothing is wrong; a refused file leaves the reply in
// force as it was and its reason in the log and the status. Requests keep the configuration
// they started with, so a swap fails none of them.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/InitConfig.h"

namespace server {

class LiveConfig {
  public:
    struct Status {
        std::string path, imagesDir;
        long long loadedAtMs = 0;           // when the configuration in force was read
        std::vector<std::string> warnings;  // what was wrong with it at start-up
        std::string refusal;                // why the last file was refused; empty: none
        long long refusedAtMs = 0;
        std::vector<std::string> pictures;  // in the pictures folder when last read
    };

    // Throws std::runtime_error when the file cannot be read or is not a configuration; other
    // problems at start-up are logged and kept as warnings, since nothing runs yet to keep.
    LiveConfig(std::string path, std::string imagesDir);

    std::shared_ptr<const InitConfig> current() const;
    bool reload(const std::string& why);  // true when the file was taken
    Status status() const;

  private:
    static std::vector<std::string> listPictures(const std::string& dir);

    mutable std::mutex mutex_;
    std::shared_ptr<const InitConfig> current_;
    Status status_;
};

}  // namespace server
