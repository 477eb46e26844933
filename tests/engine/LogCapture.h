#pragma once
// Collects the engine's log lines while it lives, without echoing them to the console, so a
// test can check what was reported and keep its output quiet.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace enginetest {

class LogCapture {
  public:
    LogCapture() {
        engine::LogSinks::setEchoToStderr(false);
        id_ = engine::LogSinks::add([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        engine::LogSinks::remove(id_);
        engine::LogSinks::setEchoToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Number of lines that contain `part`.
    size_t count(const std::string& part) const {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](auto& line) {
            return line.find(part) != std::string::npos;
        }));
    }
    bool contains(const std::string& part) const { return count(part) > 0; }
    void clear() { lines.clear(); }

    std::vector<std::string> lines;  // in the order they were logged

  private:
    int id_ = 0;
};

}  // namespace enginetest
