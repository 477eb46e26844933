#include "content/music/MusicSounds.h"

#include "content/toolkit/Audio.h"
#include "content/toolkit/Tune.h"

namespace content {

namespace {

struct Voice {
    int program;  // General MIDI, 0-based
    double held;  // seconds the key is down
    double ring;  // seconds of release after it
    int velocity;
};
// Piano, xylophone and trumpet: each held briefly and left to fade out by itself.
constexpr Voice kVoices[MusicSounds::kInstruments] = {
    {0, 0.55, 0.75, 100}, {13, 0.25, 0.65, 110}, {56, 0.40, 0.45, 96}};
constexpr int kScale[MusicSounds::kKeys] = {60, 62, 64, 65, 67, 69, 71};  // C4 ... B4

}  // namespace

Sound MusicSounds::note(int instrument, int key) {
    const Voice& v = kVoices[instrument];
    Sound s = Audio::midi({{0, v.held, kScale[key], v.velocity, 0}}, {{0, v.program}}, v.ring);
    s.normalize(0.8);
    return s;
}

Sound MusicSounds::drumLoop() {
    Tune t(kLoopTempo);
    const int kick = 36, snare = 38, hat = 42, openHat = 46, shaker = 70;
    for (int bar = 0; bar < 2; ++bar) {
        const double b = bar * 4.0;
        t.note(Tune::kDrums, b + 0, 0.25, kick, 105);
        t.note(Tune::kDrums, b + 2, 0.25, kick, 95);
        t.note(Tune::kDrums, b + 1, 0.25, snare, 80);
        t.note(Tune::kDrums, b + 3, 0.25, snare, 84);
        for (int eighth = 0; eighth < 8; ++eighth)
            t.note(Tune::kDrums, b + eighth * 0.5, 0.2, eighth == 7 && bar == 1 ? openHat : hat,
                   eighth % 2 ? 50 : 66);
        t.note(Tune::kDrums, b + 3.5, 0.2, shaker, 60);
    }
    t.note(Tune::kDrums, 6.5, 0.25, kick, 80);  // a little push into the repeat
    Sound loop = t.renderLoop(kLoopBeats);
    loop.gain(0.75);  // under the notes: the music volume lowers it further
    return loop;
}

}  // namespace content
