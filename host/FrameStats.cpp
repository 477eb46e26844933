/*
 * Collects frame durations during a run and sums them up on request. Adding a frame updates the
 * worst frame and the decode total at once, while the mean and the 99th percentile are worked out
 * from the stored durations when asked for.
 */
#include "host/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "host/TraceEvent.h"

namespace host {

void FrameStats::add(double milliseconds, const engine::FrameWork& work) {
    // The empty check lets a first frame of 0 ms still record its work; among equally long frames
    // the earliest stays.
    if (frames_.empty() || milliseconds > worstMs_) {
        worstMs_ = milliseconds;
        worstWork_ = work;
    }
    frames_.push_back(milliseconds);
    decodeMs_ += work.pictures.decodeMs;
}

TraceEvent& FrameStats::describeWork(TraceEvent& stats) const {
    return stats.add("worstFrameAt", worstWork_.at)
        .add("worstFrameSceneMs", worstWork_.sceneMs)
        .add("worstFrameDecoded", worstWork_.pictures.decoded)
        .add("worstFrameDecodeMs", worstWork_.pictures.decodeMs)
        .add("worstFrameUploaded", worstWork_.pictures.uploaded)
        .add("worstFrameUploadMs", worstWork_.pictures.uploadMs)
        .add("mainThreadDecodeMs", decodeMs_);
}

double FrameStats::meanMs() const {
    if (frames_.empty()) return 0;
    return std::accumulate(frames_.begin(), frames_.end(), 0.0) / double(frames_.size());
}

double FrameStats::p99Ms() const {
    if (frames_.empty()) return 0;
    // Selecting reorders the elements, so it works on a copy.
    std::vector<double> sorted = frames_;
    // Nearest rank: the value at rank ceil(0.99 n), 1-based.
    size_t rank = static_cast<size_t>(std::ceil(0.99 * double(sorted.size())));
    // 150 frames give rank 149, index 148; below 100 frames the rank is the last one, so the
    // result equals the maximum.
    size_t index = std::max<size_t>(rank, 1) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(index), sorted.end());
    return sorted[index];
}

double FrameStats::maxMs() const {
    return worstMs_;
}

}  // namespace host
