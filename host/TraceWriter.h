#pragma once
// Writes trace events as JSON lines, each stamped with the simulated time. Safe to call from
// any thread (log lines can come from the HTTP worker); lines are flushed as they happen.

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

#include "host/TraceEvent.h"

namespace host {

class TraceWriter {
  public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    bool open(const std::string& path);  // false when the file cannot be created
    bool isOpen() const { return file_ != nullptr; }
    void setClock(std::function<double()> simulatedSeconds) {
        clock_ = std::move(simulatedSeconds);
    }
    void write(const TraceEvent& event);
    void close();

  private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::function<double()> clock_;
};

}  // namespace host
