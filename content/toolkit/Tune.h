#pragma once

#include <vector>

#include "content/toolkit/Audio.h"
#include "content/toolkit/Sound.h"

namespace content {

// Notes written in beats at a fixed tempo, rendered through the General MIDI sound font.
class Tune {
  public:
    static constexpr int kDrums = 9;  // the General MIDI drum channel

    explicit Tune(double beatsPerMinute);

    void program(int channel, int program);  // General MIDI program, 0-based
    void note(int channel, double beat, double beats, int key, int velocity = 100);
    void chord(int channel, double beat, double beats, const std::vector<int>& keys,
               int velocity = 80);
    double seconds(double beats) const;

    Sound render(double tailSeconds = 0.8) const;
    // Exactly `beats` long; what rings past the end is folded onto the start, so the sound
    // repeats without a seam.
    Sound renderLoop(double beats) const;

  private:
    double secondsPerBeat_;
    std::vector<Audio::Note> notes_;
    std::vector<Audio::Program> programs_;
};

}  // namespace content
