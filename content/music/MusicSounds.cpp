#include "content/music/MusicSounds.h"

#include <cmath>
#include <vector>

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

// One render for the whole scale (loading the sound font is the slow part), the notes far
// enough apart that each has died away before the next begins; then cut into single notes.
std::vector<Sound> MusicSounds::notes(int instrument) {
    // About four seconds from one note to the next, in whole blocks of the synthesiser's 64
    // samples: a note then starts on its block's first sample, as it does when rendered alone.
    constexpr double kSpacing = 64.0 * 2756 / Sound::kRate;
    const Voice& v = kVoices[instrument];
    std::vector<Audio::Note> scale;
    for (int key = 0; key < kKeys; ++key)
        scale.push_back({key * kSpacing, v.held, kScale[key], v.velocity, 0});
    const Sound all = Audio::midi(scale, {{0, v.program}}, v.ring);
    const auto length = static_cast<size_t>((v.held + v.ring) * Sound::kRate);
    std::vector<Sound> notes;
    for (int key = 0; key < kKeys; ++key) {
        const auto from = all.samples().begin() + std::lround(key * kSpacing * Sound::kRate);
        Sound note(std::vector<float>(from, from + static_cast<long>(length)));
        note.fade(0, 0.05);
        note.normalize(0.6);  // headroom: a slide across the keys sounds seven notes at once
        notes.push_back(std::move(note));
    }
    return notes;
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
