#include "server/LiveConfig.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "server/WallClock.h"

namespace server {

namespace {

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : "; ") + item;
    return out;
}
}  // namespace

LiveConfig::LiveConfig(std::string path, std::string imagesDir) {
    status_.path = std::move(path);
    status_.imagesDir = std::move(imagesDir);
    current_ = std::make_shared<const InitConfig>(InitConfig::load(status_.path));
    status_.loadedAtMs = wallClockMs();
    status_.pictures = listPictures(status_.imagesDir);
    status_.warnings = current_->problems(status_.imagesDir);
    if (!status_.warnings.empty())
        std::fprintf(stderr, "gamepack-server: warning: %s: %s\n", status_.path.c_str(),
                     joined(status_.warnings).c_str());
}

std::vector<std::string> LiveConfig::listPictures(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (names.size() >= 500) break;  // a listing for the operator, not an inventory
        if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<const InitConfig> LiveConfig::current() const {
    std::lock_guard lock(mutex_);
    return current_;
}

bool LiveConfig::reload(const std::string& why) {
    std::string imagesDir, path;
    {
        std::lock_guard lock(mutex_);
        imagesDir = status_.imagesDir;
        path = status_.path;
    }
    std::vector<std::string> pictures = listPictures(imagesDir);
    std::string refusal;
    std::shared_ptr<const InitConfig> loaded;
    try {
        loaded = std::make_shared<const InitConfig>(InitConfig::load(path));
        refusal = joined(loaded->problems(imagesDir));
    } catch (const std::exception& e) {
        refusal = e.what();
    }
    std::lock_guard lock(mutex_);
    status_.pictures = std::move(pictures);
    if (!refusal.empty()) {
        status_.refusal = refusal;
        status_.refusedAtMs = wallClockMs();
        std::fprintf(stderr, "gamepack-server: configuration refused (%s), the reply stays: %s\n",
                     why.c_str(), refusal.c_str());
        return false;
    }
    current_ = std::move(loaded);
    status_.loadedAtMs = wallClockMs();
    status_.warnings.clear();
    status_.refusal.clear();
    status_.refusedAtMs = 0;
    std::fprintf(stderr, "gamepack-server: configuration %s taken (%s)\n", path.c_str(),
                 why.c_str());
    return true;
}

LiveConfig::Status LiveConfig::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

}  // namespace server
