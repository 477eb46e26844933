#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/toolkit/Sound.h"

namespace content {

// Sound sources and encoders: speech (espeak-ng), General MIDI notes (FluidSynth with the
// FluidR3 sound font), a small synthesiser for clicks and chimes, and MP3 (LAME) / WAV output.
// All output is deterministic; the speech and MIDI engines are shared behind locks.
class Audio {
  public:
    struct Note {
        double start = 0;     // seconds
        double duration = 0;  // seconds
        int key = 60;         // MIDI key, 60 = middle C
        int velocity = 100;
        int channel = 0;  // 9 is the drum kit
    };
    struct Program {
        int channel = 0;
        int program = 0;  // General MIDI program number, 0-based (0 piano, 9 glockenspiel ...)
    };
    enum class Wave { Sine, Square, Triangle, Saw, Noise };

    // English speech; pitch 0..99 (50 normal), speed in words a minute.
    static Sound speak(const std::string& text, int pitch = 60, int wordsPerMinute = 150,
                       const std::string& voice = "en-us");
    // espeak-ng's output depends on everything it spoke before in the same process, so the
    // generator speaks each text in a fresh child process of its own program: `executable
    // --speak VOICE PITCH WPM TEXT` (answered by speechChildMain). Without it, in-process.
    static void useSpeechProcess(const std::string& executable);
    static int speechChildMain(int argc, char** argv);  // writes rate and samples to stdout
    // Renders notes through the General MIDI sound font; the tail lets the last notes ring.
    static Sound midi(const std::vector<Note>& notes, const std::vector<Program>& programs,
                      double tailSeconds = 0.6);
    // One synthesised tone with a short attack and an exponential decay; endFrequency slides.
    static Sound tone(double frequency, double seconds, Wave wave = Wave::Sine,
                      double endFrequency = 0, double decay = 6.0, uint32_t seed = 1);

    static std::vector<uint8_t> mp3(const Sound& sound, int kbps = 96);  // no ID3 tags
    // A game's effect at the loudness all effects share.
    static std::vector<uint8_t> effectMp3(Sound sound);
    // With the encoder's information frame, which names its delay and padding: a decoder that
    // reads it gives back exactly the samples given, so a loop has no gap and a note starts
    // on its first sample.
    static std::vector<uint8_t> mp3Gapless(const Sound& sound, int kbps = 96);
    static std::vector<uint8_t> wav(const Sound& sound);  // 16-bit mono
};

}  // namespace content
