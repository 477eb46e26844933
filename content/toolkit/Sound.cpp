/*
 * Edits a mono sample buffer in place: mixing, scaling, fading and measuring. Times in seconds go
 * through toSamples, so they share one rounding. Mixing does not clamp, so a sum can pass 1 until
 * normalize or levelTo scales it down.
 */
#include "content/toolkit/Sound.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content {

namespace {

// Negative times become 0; 0.05 s gives 2205 samples.
size_t toSamples(double seconds) {
    return static_cast<size_t>(std::max(0.0, std::round(seconds * Sound::kRate)));
}

// Mean power of each 50 ms stretch.
std::vector<double> stretchPowers(const std::vector<float>& samples) {
    const size_t stretch = toSamples(0.05);
    std::vector<double> powers;
    for (size_t start = 0; start < samples.size(); start += stretch) {
        const size_t end = std::min(samples.size(), start + stretch);
        double sum = 0;
        for (size_t i = start; i < end; ++i)
            sum += double(samples[i]) * samples[i];
        // Dividing by the real length keeps a short last stretch from reading as quieter.
        powers.push_back(sum / double(end - start));
    }
    return powers;
}

}  // namespace

Sound::Sound(double seconds) : samples_(toSamples(seconds), 0.0f) {}

void Sound::mix(const Sound& other, double atSeconds, double gain) {
    const size_t start = toSamples(atSeconds);
    if (samples_.size() < start + other.samples_.size()) {
        samples_.resize(start + other.samples_.size(), 0.0f);
    }
    for (size_t i = 0; i < other.samples_.size(); ++i) {
        samples_[start + i] += static_cast<float>(other.samples_[i] * gain);
    }
}

void Sound::append(const Sound& other, double gapSeconds) {
    mix(other, seconds() + gapSeconds);
}

void Sound::gain(double factor) {
    for (auto& s : samples_)
        s = static_cast<float>(s * factor);
}

void Sound::normalize(double peakLevel) {
    const double loudest = peak();
    if (loudest > 0) gain(peakLevel / loudest);
}

double Sound::loudness() const {
    const std::vector<double> powers = stretchPowers(samples_);
    const double loudest = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
    // Silence has no logarithm, so it gets a fixed -120.
    if (loudest <= 0) return -120;
    double sum = 0;
    int counted = 0;
    for (double p : powers) {
        // A thousandth of the power is 30 dB down, so pauses and faint tails do not lower the
        // mean.
        if (p < loudest / 1000) continue;
        sum += p;
        ++counted;
    }
    return 10 * std::log10(sum / counted);
}

void Sound::levelTo(double decibels, double maxPeak) {
    const double loudest = peak();
    if (loudest <= 0) return;
    // Loudness comes from power, so the amplitude factor divides by 20: from -24 to -18 dB is
    // about 2, but with a peak of 0.5 the cap of 0.92 / 0.5 = 1.84 wins.
    const double factor = std::pow(10.0, (decibels - loudness()) / 20);
    gain(std::min(factor, maxPeak / loudest));
}

// The ramps start from 0 at the outer ends; a fade of no samples skips its loop and with it the
// division.
void Sound::fade(double inSeconds, double outSeconds) {
    const size_t in = std::min(toSamples(inSeconds), samples_.size());
    const size_t out = std::min(toSamples(outSeconds), samples_.size());
    for (size_t i = 0; i < in; ++i)
        samples_[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i) {
        samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / out;
    }
}

void Sound::trimTo(double seconds) {
    samples_.resize(toSamples(seconds), 0.0f);
}

double Sound::peak() const {
    double loudest = 0;
    for (float s : samples_)
        loudest = std::max(loudest, std::fabs(static_cast<double>(s)));
    return loudest;
}

}  // namespace content
