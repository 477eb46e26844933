#include "content/spot/SpotSounds.h"

#include <vector>

#include "content/toolkit/Audio.h"
#include "content/toolkit/Output.h"
#include "content/toolkit/SuccessJingle.h"

namespace content {

namespace {

constexpr int kVoicePitch = 68, kVoiceSpeed = 145;

Sound voice(const std::string& text, int pitch = kVoicePitch) {
    return Audio::speak(text, pitch, kVoiceSpeed);
}

// A clock that ticks faster and faster: the fuse is nearly gone.
Sound ticking() {
    // The gap between ticks shrinks from 0.24 to 0.15, so the eighth starts at 1.365 and ends at
    // 1.425, within the 1.8 given here. More ticks or wider gaps need a longer Sound.
    Sound s(1.8);
    double at = 0;
    for (int i = 0; i < 8; ++i) {
        s.mix(Audio::tone(i % 2 ? 900 : 1250, 0.06, Audio::Wave::Square, 0, 40), at, 0.5);
        at += 0.24 - i * 0.015;
    }
    s.normalize(0.8);
    return s;
}

// A soft cartoon boom: a falling low tone under a burst of noise.
Sound boom() {
    Sound s = Audio::tone(120, 1.2, Audio::Wave::Sine, 40, 3.5);
    s.mix(Audio::tone(0, 0.7, Audio::Wave::Noise, 0, 7, 5), 0, 0.6);
    s.normalize(0.85);
    return s;
}

// The next pictures swoosh in.
Sound swoosh() {
    Sound s = Audio::tone(0, 0.55, Audio::Wave::Noise, 0, 5, 9);
    // Fading before the sine is mixed in shapes the noise alone.
    s.fade(0.25, 0.25);
    s.mix(Audio::tone(300, 0.5, Audio::Wave::Sine, 900, 5), 0, 0.5);
    s.normalize(0.7);
    return s;
}

// A short brass fanfare.
Sound fanfare() {
    return SuccessJingle{.melody = {67, 72, 76, 79},
                         .step = 0.14,
                         .noteLength = 0.2,
                         .melodyVelocity = 105,
                         .chord = {72, 76, 79, 84},
                         .chordLength = 0.8,
                         .chordVelocity = 95,
                         .melodyProgram = 56,
                         .chordProgram = 56,
                         .tail = 0.6}
        .render();
}

void writeMp3(Output& out, const std::string& path, const Sound& sound) {
    out.write(path, Audio::mp3(sound));
}

void writeEffect(Output& out, const std::string& path, const Sound& sound) {
    out.write(path, Audio::effectMp3(sound));
}

}  // namespace

void SpotSounds::write(Output& out, const std::string& folder) {
    // Said in under 2 s: the little bomb laughs 2 s after it starts.
    writeMp3(out, folder + "narr_01.mp3", voice("Find the differences!"));
    writeMp3(out, folder + "snd_tollin_smile.mp3", voice("Hee hee! Can you find them all?", 85));
    writeEffect(out, folder + "snd_time.mp3", ticking());
    writeEffect(out, folder + "snd_bomb.mp3", boom());
    writeMp3(out, folder + "snd_tollin_bomb.mp3", voice("Oh no! Boom!", 85));
    writeEffect(out, folder + "snd_success.mp3", fanfare());
    writeMp3(out, folder + "snd_good.mp3", voice("Good job! You found them all!"));
    writeMp3(out, folder + "snd_replay.mp3", voice("Let's try the next one!"));
    writeEffect(out, folder + "snd_layer.mp3", swoosh());
}

}  // namespace content
