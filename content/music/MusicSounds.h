#pragma once

#include <vector>

#include "content/toolkit/Sound.h"

namespace content {

// The music toy's sounds: one note per key for each instrument, and the drum loop.
class MusicSounds {
  public:
    static constexpr int kInstruments = 3;  // piano, xylophone, trumpet, as their buttons show
    static constexpr int kKeys = 7;         // C to B of one octave
    static constexpr double kLoopBeats = 8;
    static constexpr double kLoopTempo = 100;  // beats a minute

    static std::vector<Sound> notes(int instrument);  // C to B
    // Exactly two bars long and continuous across its end and start.
    static Sound drumLoop();
};

}  // namespace content
