/*
 * One mutex guards opening, writing and closing, so lines from different threads never mix, and an
 * event that arrives while no file is open is dropped.
 */
#include "host/TraceWriter.h"

namespace host {

TraceWriter::~TraceWriter() {
    close();
}

bool TraceWriter::open(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void TraceWriter::write(const TraceEvent& event) {
    std::lock_guard lock(mutex_);
    if (!file_) return;
    // Until a clock is set, t is 0.
    std::string line = event.toJson(clock_ ? clock_() : 0.0);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

void TraceWriter::close() {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace host
