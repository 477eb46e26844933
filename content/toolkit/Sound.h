#pragma once

#include <utility>
#include <vector>

namespace content {

// Mono PCM at 44.1 kHz with float samples in -1..1, the working form of every generated sound.
class Sound {
  public:
    static constexpr int kRate = 44100;
    // The loudness every game's effects share, so a fanfare is as loud in one game as in the next.
    static constexpr double kEffectLoudnessDb = -18;

    Sound() = default;
    explicit Sound(double seconds);  // silence
    explicit Sound(std::vector<float> samples) : samples_(std::move(samples)) {}

    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }
    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }

    void mix(const Sound& other, double atSeconds, double gain = 1.0);  // grows as needed
    void append(const Sound& other, double gapSeconds = 0);
    void gain(double factor);
    void normalize(double peak = 0.89);  // scale so the loudest sample is `peak`
    // Scales to `decibels` of loudness (the mean power of the 50 ms stretches within 30 dB of the
    // loudest), never beyond `maxPeak`.
    void levelTo(double decibels, double maxPeak = 0.92);
    double loudness() const;
    void fade(double inSeconds, double outSeconds);
    void trimTo(double seconds);  // cut or pad with silence
    double peak() const;

  private:
    std::vector<float> samples_;
};

}  // namespace content
