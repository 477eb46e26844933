#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/toolkit/Sound.h"

namespace content {

// The sound of a won round: a rising run of notes, a chord held under its end and, for some
// games, a spoken cheer over it. Each game gives its own keys, instruments and timing.
struct SuccessJingle {
    struct Cheer {
        std::string text;
        int pitch = 70;     // espeak-ng's 0..99
        double at = 1.0;    // seconds
        double gain = 0.9;  // against the notes
    };

    std::vector<int> melody;  // MIDI keys, one after the other
    double step = 0.1;        // seconds from one melody note to the next
    double noteLength = 0.3;
    int melodyVelocity = 110;
    std::vector<int> chord;  // keys sounded together
    double chordAt = 0.6;
    double chordLength = 0.9;
    int chordVelocity = 90;
    int melodyProgram = 9;  // General MIDI, 0-based (9 glockenspiel)
    int chordProgram = 9;   // the same program shares the melody's channel
    double tail = 0.8;      // seconds the last notes ring
    std::optional<Cheer> cheer;
    bool normalized = true;  // scaled to the usual peak

    Sound render() const;
};

}  // namespace content
