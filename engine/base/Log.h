#pragma once
// The engine's debug log. Every line goes to standard error and to every registered sink
// (the runner's trace, tests). The system's fixed log formats go through log().

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// printf-style log line; a trailing newline is not needed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line with a tag in front: "[tag] text".
void logTagged(std::string_view tag, std::string_view text);

class LogSinks {
  public:
    using Sink = std::function<void(const std::string& line)>;
    static int add(Sink sink);  // returns an id for remove()
    static void remove(int id);
    static void setEchoToStderr(bool on);  // tests turn the console echo off
    static void emit(const std::string& line);
};

}  // namespace engine
