#pragma once

#include <chrono>

// Wall time from its creation, for timing one frame or one action.
class Stopwatch {
  public:
    using Clock = std::chrono::steady_clock;

    Stopwatch() : start_(Clock::now()) {}

    Clock::time_point started() const { return start_; }
    double milliseconds() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    }

  private:
    Clock::time_point start_;
};
