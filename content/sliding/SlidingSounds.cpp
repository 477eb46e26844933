/*
 * Builds the sounds of the sliding game from synthesized tones, spoken phrases and short MIDI
 * tunes, computed anew at each call with no shared state. Effects are layered by mixing later
 * parts into a first sound at a time offset. The kitten's phrases go through one helper and the
 * jingles through another, so their levels and timing are set in one place. Levelling comes last,
 * because mixing changes the loudness.
 */
#include "content/sliding/SlidingSounds.h"

#include <vector>

#include "content/toolkit/Audio.h"

namespace content {

namespace {
// Program numbers count from zero, as General MIDI messages do, so they are one less than in lists
// that start at 1.
constexpr int kGlockenspiel = 9, kMarimba = 12, kTubularBells = 14;

Sound voice(const char* words, int pitch, int wordsPerMinute, double boingFrom) {
    Sound s = Audio::tone(boingFrom, 0.2, Audio::Wave::Sine, boingFrom * 1.8, 10);
    // Halving the level before the mix lowers the tone alone; the words come in at full strength
    // at 0.12 s, while the 0.2 s tone is still sounding.
    s.gain(0.5);
    s.mix(Audio::speak(words, pitch, wordsPerMinute), 0.12);
    s.normalize();
    return s;
}

Sound notes(int program, const std::vector<int>& keys, double step, double length) {
    std::vector<Audio::Note> list;
    // Note i starts at i * step. A length above the step lets notes ring into each other: with
    // 0.11 and 0.4, the second starts at 0.11 s while the first lasts until 0.4 s.
    for (size_t i = 0; i < keys.size(); ++i)
        list.push_back({static_cast<double>(i) * step, length, keys[i], 105, 0});
    Sound s = Audio::midi(list, {{0, program}}, 0.5);
    s.normalize(0.8);
    return s;
}
}  // namespace

Sound SlidingSounds::pieceMove() {
    Sound s = Audio::tone(420, 0.08, Audio::Wave::Noise, 0, 30, 7);
    s.gain(0.25);
    s.mix(Audio::tone(880, 0.06, Audio::Wave::Triangle, 700, 40), 0.03, 0.8);
    s.normalize(0.7);
    return s;
}

Sound SlidingSounds::halfTime() {
    Sound s = Audio::tone(1200, 0.06, Audio::Wave::Triangle, 0, 45);
    s.mix(Audio::tone(900, 0.06, Audio::Wave::Triangle, 0, 45), 0.3);
    s.mix(Audio::tone(1200, 0.06, Audio::Wave::Triangle, 0, 45), 0.6);
    s.mix(Audio::tone(900, 0.06, Audio::Wave::Triangle, 0, 45), 0.9);
    s.trimTo(1.1);
    s.normalize(0.8);
    return s;
}

// Ten strokes of a small bell in exactly one second: played as a loop it rings on evenly.
Sound SlidingSounds::alarm() {
    // Strokes start at 0.0, 0.1 and so on up to 0.9 s; the last ends at 0.99 s, so no stroke is
    // cut at the loop point.
    Sound s(1.0);
    for (int stroke = 0; stroke < 10; ++stroke)
        s.mix(Audio::tone(stroke % 2 ? 1568 : 1760, 0.09, Audio::Wave::Square, 0, 25), stroke * 0.1,
              0.35);
    s.trimTo(1.0);
    s.normalize(0.6);
    return s;
}

Sound SlidingSounds::kittenSmile() {
    return voice("Hee hee hee!", 85, 190, 500);
}

Sound SlidingSounds::kittenFail() {
    return voice("Oh no!", 70, 130, 420);
}

Sound SlidingSounds::kittenSuccess() {
    return voice("Yay! I did it!", 85, 160, 600);
}

Sound SlidingSounds::success() {
    Sound s = notes(kGlockenspiel, {72, 76, 79, 84, 88, 91}, 0.11, 0.4);
    // The six notes start at 0 to 0.55 s, so the bell at 0.66 s falls exactly where a seventh
    // would. With a single key the step of 0 has no effect.
    s.mix(notes(kTubularBells, {84}, 0, 1.2), 0.66, 0.5);
    s.normalize(0.8);
    return s;
}

Sound SlidingSounds::replay() {
    return notes(kMarimba, {79, 76, 72, 74, 79}, 0.16, 0.3);
}

Sound SlidingSounds::narration() {
    return Audio::speak(
        "Let's fix the picture! Touch a piece next to the empty space and slide it. Be quick!", 65,
        145);
}

}  // namespace content
