#pragma once
// Real durations of the frames of one run, summed up for the trace's closing "stats" line.

#include <cstddef>
#include <vector>

namespace host {

class FrameStats {
  public:
    void add(double milliseconds) { frames_.push_back(milliseconds); }
    std::size_t count() const { return frames_.size(); }
    double meanMs() const;  // 0 without frames
    double p99Ms() const;   // the smallest duration that 99 % of the frames do not exceed
    double maxMs() const;

  private:
    std::vector<double> frames_;
};

}  // namespace host
