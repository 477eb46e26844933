/*
 * Collects notes and program changes, then hands both lists to Audio::midi on each render. Beats
 * become seconds as a note is entered, so the lists hold plain times. Rendering leaves them
 * unchanged, so one tune can be rendered repeatedly.
 */
#include "content/toolkit/Tune.h"

#include <algorithm>

namespace content {

Tune::Tune(double beatsPerMinute) : secondsPerBeat_(60.0 / beatsPerMinute) {}

void Tune::program(int channel, int program) {
    programs_.push_back({channel, program});
}

void Tune::note(int channel, double beat, double beats, int key, int velocity) {
    notes_.push_back({beat * secondsPerBeat_, beats * secondsPerBeat_, key, velocity, channel});
}

void Tune::chord(int channel, double beat, double beats, const std::vector<int>& keys,
                 int velocity) {
    for (int key : keys)
        note(channel, beat, beats, key, velocity);
}

double Tune::seconds(double beats) const {
    return beats * secondsPerBeat_;
}

Sound Tune::render(double tailSeconds) const {
    Sound sound = Audio::midi(notes_, programs_, tailSeconds);
    sound.normalize(0.85);
    return sound;
}

Sound Tune::renderLoop(double beats) const {
    const double length = seconds(beats);
    Sound full = Audio::midi(notes_, programs_, 2.0);
    auto& samples = full.samples();
    // Adding 0.5 rounds to the nearest sample: 4 beats at 120 per minute last 2 s, or 88200
    // samples.
    const auto loopSamples = static_cast<size_t>(length * Sound::kRate + 0.5);
    if (samples.size() < loopSamples) samples.resize(loopSamples, 0.0f);
    for (size_t i = loopSamples; i < samples.size(); ++i)
        samples[i - loopSamples] += samples[i];
    samples.resize(loopSamples);
    // Folding the tail adds samples together and can raise the peak, so the level is set
    // afterwards.
    full.normalize(0.85);
    return full;
}

}  // namespace content
