#pragma once
// Real durations of the frames of one run, summed up for the trace's closing "stats" line,
// with what the longest frame did and the picture decoding left on the main thread.

#include <cstddef>
#include <vector>

#include "engine/runtime/Director.h"

namespace host {

class TraceEvent;

class FrameStats {
  public:
    void add(double milliseconds, const engine::FrameWork& work = {});
    std::size_t count() const { return frames_.size(); }
    double meanMs() const;  // 0 without frames
    double p99Ms() const;   // the smallest duration that 99 % of the frames do not exceed
    double maxMs() const;
    const engine::FrameWork& worstFrameWork() const { return worstWork_; }
    double mainThreadDecodeMs() const { return decodeMs_; }  // every frame's, summed
    // The fields above past the count, mean, 99th percentile and maximum, for the trace.
    TraceEvent& describeWork(TraceEvent& stats) const;

  private:
    std::vector<double> frames_;
    double worstMs_ = 0;
    engine::FrameWork worstWork_;
    double decodeMs_ = 0;
};

}  // namespace host
