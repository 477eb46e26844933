#pragma once

#include <vector>

// Frame times in milliseconds: the worst and the mean always; the percentiles, the count over a
// budget and the first frame only when the samples are kept, so that frames need no allocation.
class FrameStats {
  public:
    explicit FrameStats(bool keepSamples = false) : keepSamples_(keepSamples) {}

    // A frame's time; the main thread's picture decoding in the director's last step is
    // summed with it.
    void add(double ms);

    int count() const { return count_; }
    double worst() const { return worst_; }
    double mean() const { return count_ ? total_ / count_ : 0; }
    double mainThreadDecodeMs() const { return decodeMs_; }

    // Of the kept samples; none kept gives 0.
    double percentile(int percent) const;
    int over(double ms) const;
    double first() const { return samples_.empty() ? 0 : samples_.front(); }

  private:
    bool keepSamples_;
    int count_ = 0;
    double worst_ = 0, total_ = 0, decodeMs_ = 0;
    std::vector<double> samples_;
};
