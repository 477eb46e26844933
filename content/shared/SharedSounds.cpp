#include "content/shared/SharedSounds.h"

#include <string>
#include <vector>

#include "content/shared/Splash.h"
#include "content/toolkit/Audio.h"
#include "content/toolkit/Tune.h"

namespace content::shared {

namespace {

// General MIDI programs (0-based) and drum keys used below.
enum Program {
    kPiano = 0,
    kCelesta = 8,
    kGlockenspiel = 9,
    kMusicBox = 10,
    kVibraphone = 11,
    kMarimba = 12,
    kXylophone = 13,
    kAcousticBass = 32,
    kFingerBass = 33,
    kPizzicato = 45,
    kTrumpet = 56,
    kBrass = 61,
    kFlute = 73,
    kWhistle = 78,
};
enum Drum { kKick = 36, kSnare = 38, kClap = 39, kClosedHat = 42, kShaker = 70, kTriangle = 81 };

// The octave is chosen where a chord is used: the bass plays below this root, the accompaniment
// one octave above it and the melody two.
struct Chord {
    int root;  // MIDI key of the chord's root in the bass octave
    bool minor;
};

// Returns root, third and fifth in that order, so the index is the chord degree. {48, false} one
// octave up gives 60, 64, 67; {45, true} two octaves up gives 69, 72, 76.
std::vector<int> chordTones(Chord c, int octaveUp) {
    const int base = c.root + 12 * octaveUp;
    return {base, base + (c.minor ? 3 : 4), base + 7};
}

// Eight bars of a bouncy song over a chord progression: bass on 1 and 3, off-beat chords, a
// melody walking the chord tones in eighths, and a light drum kit.
Tune song(double bpm, const std::vector<Chord>& bars, int melodyProgram, int chordProgram,
          int bassProgram, const std::vector<std::vector<int>>& melodyShapes) {
    Tune tune(bpm);
    tune.program(0, melodyProgram);
    tune.program(1, chordProgram);
    tune.program(2, bassProgram);
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        // Times are in beats, four to a bar, so bar 3 starts at beat 12. The length given to
        // renderLoop must be four times the number of bars, 32 for eight, or the loop point misses
        // the bar line.
        const double start = bar * 4.0;
        const Chord chord = bars[bar];
        tune.note(2, start, 1.8, chord.root - 12, 100);
        // Seven semitones above the low root, the chord's fifth: over a root of 48 the bass plays
        // 36, then 43.
        tune.note(2, start + 2, 1.8, chord.root - 5, 95);
        for (int beat = 0; beat < 4; ++beat) {
            tune.chord(1, start + beat + 0.5, 0.4, chordTones(chord, 1), 55);
            tune.note(Tune::kDrums, start + beat, 0.2, beat % 2 == 0 ? kKick : kSnare,
                      beat % 2 == 0 ? 90 : 70);
            tune.note(Tune::kDrums, start + beat + 0.5, 0.2, kClosedHat, 50);
        }
        const auto tones = chordTones(chord, 2);
        // Patterns repeat when there are more bars than shapes: with four shapes, bar 5 uses shape
        // 1. The list must not be empty, as the remainder would then divide by zero.
        const auto& shape = melodyShapes[bar % melodyShapes.size()];
        for (size_t step = 0; step < shape.size(); ++step) {
            if (shape[step] < 0) continue;  // a rest
            const int degree = shape[step];
            // Degrees past 2 go on into the next octave: over a root of 48, degree 4 is tones[1] +
            // 12, or 76 + 12 = 88.
            const int key = tones[degree % 3] + 12 * (degree / 3);
            // A -2 starts no note; it lets the note before it sound for nearly two steps. Only the
            // next step is looked at, so a second -2 in a row is silent.
            const bool held = step + 1 < shape.size() && shape[step + 1] == -2;
            tune.note(0, start + step * 0.5, held ? 0.95 : 0.45, key, step % 2 == 0 ? 105 : 88);
        }
    }
    return tune;
}

// Each row is one bar of eight half-beat steps; a longer row would run into the next bar. Values
// from 0 up are chord degrees, -1 is a rest and -2 a hold.
const std::vector<std::vector<int>> kBouncyShapes = {
    {0, 1, 2, 1, 3, -2, 2, 1},
    {2, 1, 0, 1, 2, -2, -1, 2},
    {3, 2, 1, 2, 3, 4, 3, -1},
    {2, 1, 0, 1, 0, -2, -1, -1},
};

Sound menuMusic() {
    // C G Am F, twice: a sunny pop loop
    const std::vector<Chord> bars = {{48, false}, {43, false}, {45, true},  {41, false},
                                     {48, false}, {43, false}, {41, false}, {43, false}};
    return song(120, bars, kMarimba, kPiano, kAcousticBass, kBouncyShapes).renderLoop(32);
}

Sound playMusic() {
    // F Bb C F / Dm Bb C C: light and busy, under the games
    const std::vector<Chord> bars = {{41, false}, {46, false}, {48, false}, {41, false},
                                     {50, true},  {46, false}, {48, false}, {48, false}};
    const std::vector<std::vector<int>> shapes = {{0, 2, 1, 2, 0, 2, 1, 2},
                                                  {1, 2, 3, 2, 1, 0, 1, -1},
                                                  {2, 3, 4, 3, 2, -2, 1, 0},
                                                  {0, -1, 0, 1, 2, -2, -1, -1}};
    return song(112, bars, kXylophone, kPizzicato, kFingerBass, shapes).renderLoop(32);
}

Sound endMusic() {
    // G C D G: a festive march for the ending scene
    const std::vector<Chord> bars = {{43, false}, {48, false}, {50, false}, {43, false}};
    const std::vector<std::vector<int>> shapes = {{0, -2, 1, 2, 3, -2, 2, 1},
                                                  {2, -2, 1, 0, 1, -2, 2, -1}};
    return song(132, bars, kTrumpet, kGlockenspiel, kAcousticBass, shapes).renderLoop(16);
}

// Each note lasts half a step longer than the distance to the next, so neighbours overlap, and the
// last one rings for lastBeats instead.
Sound arpeggioJingle(int program, const std::vector<int>& keys, double stepBeats, double bpm,
                     double lastBeats) {
    Tune tune(bpm);
    tune.program(0, program);
    for (size_t i = 0; i < keys.size(); ++i) {
        const bool last = i + 1 == keys.size();
        tune.note(0, i * stepBeats, last ? lastBeats : stepBeats * 1.5, keys[i], 110);
    }
    return tune.render(0.6);
}

Sound titleSound() {
    Sound sound = arpeggioJingle(kGlockenspiel, {72, 76, 79, 84, 88}, 0.5, 240, 2);
    Sound voice = Audio::speak(std::string(kAppTitle) + "!", 75, 150);
    // A beat at 240 per minute is 0.25 s, so the top note sounds from 0.5 s to 1 s and the voice
    // comes in over its end.
    sound.mix(voice, 0.75, 0.9);
    sound.normalize(0.85);
    return sound;
}

Sound rewardChime() {
    Tune tune(300);
    tune.program(0, kCelesta);
    tune.program(1, kGlockenspiel);
    const int keys[] = {72, 76, 79, 83, 84, 88, 91, 96};
    // The count must match the length of keys. The notes start 0.1 s apart, the last at beat 3.5,
    // which leaves a short gap before the chord at 4.5.
    for (int i = 0; i < 8; ++i)
        tune.note(0, i * 0.5, 0.6, keys[i], 90);
    tune.chord(1, 4.5, 3, {84, 88, 91}, 115);
    return tune.render(0.8);
}

Sound fanfare() {
    Tune tune(150);
    tune.program(0, kTrumpet);
    tune.program(1, kBrass);
    // Three pick-up notes divide the first beat into thirds, so the long note, the brass chord and
    // the cymbal land together on beat 1, 0.4 s in.
    tune.note(0, 0, 0.3, 67, 110);
    tune.note(0, 0.33, 0.3, 67, 110);
    tune.note(0, 0.66, 0.3, 67, 110);
    tune.note(0, 1, 2, 72, 120);
    tune.chord(1, 1, 2, {60, 64, 67}, 100);
    tune.note(Tune::kDrums, 1, 0.5, 49, 100);  // crash cymbal
    return tune.render(0.8);
}

Sound twoNoteChime(int program, int first, int second, double bpm) {
    Tune tune(bpm);
    tune.program(0, program);
    tune.note(0, 0, 0.5, first, 110);
    tune.note(0, 0.5, 1.2, second, 115);
    return tune.render(0.5);
}

// A short synthetic "pop" for taps: a sine that glides up or down with a fast decay.
Sound pop(double from, double to, double seconds, double decay) {
    Sound sound = Audio::tone(from, seconds, Audio::Wave::Sine, to, decay);
    // A very short click at twice the starting pitch sharpens the attack. Its start and end pitch
    // are equal, so it does not glide.
    Sound click = Audio::tone(from * 2, 0.02, Audio::Wave::Triangle, from * 2, 60);
    sound.mix(click, 0, 0.3);
    sound.normalize(0.8);
    return sound;
}

Sound bubble() {
    Sound sound = pop(380, 900, 0.12, 22);
    // The negative gap lets the second pop begin before the first has ended. The overlap changes
    // the level, so the result is normalised again.
    sound.append(pop(600, 1200, 0.08, 30), -0.04);
    sound.normalize(0.8);
    return sound;
}

// A cartoon voice: speech at a high pitch with a springy "boing" before it.
Sound characterVoice(const std::string& words, int pitch, int wordsPerMinute, double boingFrom) {
    // The glide ends at 2.2 times its start, for example 300 to 660. Its level is halved before
    // the speech is mixed in, which keeps the words in front.
    Sound sound = Audio::tone(boingFrom, 0.25, Audio::Wave::Sine, boingFrom * 2.2, 9);
    sound.gain(0.5);
    sound.mix(Audio::speak(words, pitch, wordsPerMinute, "en-us"), 0.12, 1.0);
    sound.normalize(0.85);
    return sound;
}

void writeMp3(Output& out, const std::string& path, const Sound& sound, int kbps = 96) {
    out.write(path, Audio::mp3(sound, kbps));
}

// The games' music plays at 0.7 under voices about -19 dB loud; levelled here it stays clearly
// beneath the quietest of them.
constexpr double kGameMusicLoudnessDb = -24;

Sound levelled(Sound music) {
    music.levelTo(kGameMusicLoudnessDb);
    return music;
}

}  // namespace

void writeSharedSounds(Output& out) {
    writeMp3(out, "title.mp3", titleSound());
    writeMp3(out, "back.mp3", menuMusic(), 128);
    writeMp3(out, "sound/play0.mp3", levelled(playMusic()), 128);
    writeMp3(out, "sound/end.mp3", levelled(endMusic()), 128);

    writeMp3(out, "sound/ui_base_1.mp3", pop(900, 420, 0.16, 18));  // the pause panel opens
    writeMp3(out, "sound/ui_base_2.mp3", pop(520, 1040, 0.1, 28));  // a button
    writeMp3(out, "sound/ui_base_4.mp3", bubble());                 // a piece or card picked up
    writeMp3(out, "sound/game_base_2.mp3", twoNoteChime(kMusicBox, 79, 84, 300));  // a tool
    writeMp3(out, "sound/game_base_3.mp3", rewardChime());  // a reward appears
    writeMp3(out, "sound/game_base_4.mp3", fanfare());      // the ending begins
    writeMp3(out, "sound/game_base_5.mp3", twoNoteChime(kVibraphone, 72, 79, 260));    // restart
    writeMp3(out, "sound/game_base_6.mp3", twoNoteChime(kGlockenspiel, 88, 91, 320));  // found

    writeMp3(out, "sound/spine_1.mp3", characterVoice("Hi there!", 85, 160, 300));
    writeMp3(out, "sound/spine_2.mp3", characterVoice("Hee hee! That tickles!", 95, 175, 360));
    writeMp3(out, "sound/spine_3.mp3", characterVoice("Yay! Let's play!", 80, 165, 260));
    writeMp3(out, "sound/spine_4.mp3", characterVoice("Hello, friend!", 70, 150, 220));
}

}  // namespace content::shared
