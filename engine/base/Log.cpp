/*
 * Formats messages into single lines and hands each to stderr, if echo is on, and to the
 * registered sinks. One mutex guards the sinks and the echo flag.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace engine {

namespace {
struct SinkRegistry {
    std::mutex mutex;
    std::map<int, LogSinks::Sink> sinks;
    int nextId = 1;
    bool echo = true;
};

SinkRegistry& registry() {
    // Built on first use, so logging also works during static initialisation.
    static SinkRegistry r;
    return r;
}
}  // namespace

int LogSinks::add(Sink sink) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.sinks[r.nextId] = std::move(sink);
    return r.nextId++;
}

void LogSinks::remove(int id) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.sinks.erase(id);
}

void LogSinks::setEchoToStderr(bool on) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.echo = on;
}

void LogSinks::emit(const std::string& line) {
    auto& r = registry();
    // The sinks are copied under the lock and called after it is released, so a sink may itself
    // log, add or remove. One removed meanwhile by another thread can still get this line.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(r.mutex);
        if (r.echo) std::fprintf(stderr, "%s\n", line.c_str());
        for (auto& [id, s] : r.sinks)
            sinks.push_back(s);
    }
    for (auto& s : sinks)
        s(line);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so it works on a copy and the second pass gets the
    // original.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A formatting error gives a negative length and so an empty line.
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    LogSinks::emit(line);
}

void logTagged(std::string_view tag, std::string_view text) {
    std::string line;
    // The 3 covers the two brackets and the space.
    line.reserve(tag.size() + text.size() + 3);
    line.append("[").append(tag).append("] ").append(text);
    LogSinks::emit(line);
}

}  // namespace engine
