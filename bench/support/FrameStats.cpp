/*
 * Folds frame times into running totals, and answers percentile and budget questions from the kept
 * samples.
 */
#include "bench/support/FrameStats.h"

#include <algorithm>
#include <cstddef>

#include "engine/runtime/Director.h"

void FrameStats::add(double ms) {
    worst_ = std::max(worst_, ms);
    total_ += ms;
    ++count_;
    if (keepSamples_) samples_.push_back(ms);
    if (const engine::Director* director = engine::Director::instanceIfExists())
        decodeMs_ += director->lastFrameWork().pictures.decodeMs;
}

double FrameStats::percentile(int percent) const {
    if (samples_.empty()) return 0;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    // The percent has to stay below 100: with 200 samples, 95 reads sorted[190], while 100 would
    // land one past the end.
    return sorted[sorted.size() * static_cast<size_t>(percent) / 100];
}

int FrameStats::over(double ms) const {
    return static_cast<int>(
        std::count_if(samples_.begin(), samples_.end(), [ms](double t) { return t > ms; }));
}
