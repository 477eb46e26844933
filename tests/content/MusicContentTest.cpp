// The music toy's generated content: every file it reads, keys that do not overlap (a finger
// on one key must not press its neighbour), notes that start at once, fade out by themselves
// and rise from C to B, and a drum loop that repeats without a gap or a click.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "SoundCheck.h"

namespace {

using content_test::contentDir;

const std::string kMusic = "game3_0_en/";
constexpr int kKeys = 7, kInstruments = 3, kRate = 44100;
constexpr double kKeySpacing = 133;  // the game puts the keys this far apart

std::string noteFile(int instrument, int key) {
    return kMusic + "snd" + std::to_string(instrument) + "_" + std::to_string(key) + ".mp3";
}

TEST(MusicContentCheck, EveryFileTheToyReadsExists) {
    std::vector<std::string> files = {
        "game_song_img.plist", "game_song_img.png", "1_back.jpg", "4.png", "3.jpg",
        "narr_01.mp3",         "snd_drum_beat.mp3"};
    for (int k = 0; k < kKeys; ++k) {
        files.push_back("1_back_" + std::to_string(k) + ".jpg");
        for (const char* ext : {".json", ".atlas", ".png"})
            files.push_back(std::string("2_") + static_cast<char>('a' + k) + ext);
    }
    for (const auto& f : files)
        EXPECT_TRUE(std::filesystem::is_regular_file(contentDir() / (kMusic + f))) << f;
    for (int i = 0; i < kInstruments; ++i)
        for (int k = 0; k < kKeys; ++k)
            EXPECT_TRUE(std::filesystem::is_regular_file(contentDir() / noteFile(i, k)));
}

TEST(MusicContentCheck, SheetHoldsEveryButtonAndKeysThatDoNotOverlap) {
    const auto sheet = content_test::readSheet(contentDir() / (kMusic + "game_song_img.plist"));
    ASSERT_TRUE(sheet.valid);
    auto frame = [&](const std::string& name) { return content_test::findFrame(sheet, name); };
    for (const char* name : {"4_a_1.png", "4_a_2.png", "4_a_3.png", "4_a_4.png", "4_b_1.png",
                             "4_b_2.png", "4_b_3.png"})
        EXPECT_NE(frame(name), nullptr) << name;
    for (int k = 0; k < kKeys; ++k) {
        const std::string name = std::string("3_") + static_cast<char>('a' + k) + ".png";
        const auto* key = frame(name);
        ASSERT_NE(key, nullptr) << name;
        // Pressed keys grow to 1.05: even then two neighbours must not share a point.
        EXPECT_LT(key->width * 1.05, kKeySpacing) << name;
    }
}

TEST(MusicContentCheck, EveryCharacterHasItsDance) {
    for (int k = 0; k < kKeys; ++k) {
        const std::string name = std::string("2_") + static_cast<char>('a' + k) + ".json";
        const auto animations = content_test::readAnimationNames(contentDir() / (kMusic + name));
        EXPECT_TRUE(animations.count("1")) << name;
    }
}

// --- sounds, decoded as the app decodes them ---

class MusicSoundCheck : public content_test::SoundCheck {
  protected:
    // The left channel of the decoded file, -1..1; empty when it does not decode.
    static std::vector<double> decode(const std::string& file) {
        Mix_Chunk* chunk = Mix_LoadWAV((contentDir() / file).c_str());
        if (!chunk) return {};
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        std::vector<double> left(chunk->alen / 4);
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = samples[2 * i] / 32768.0;
        Mix_FreeChunk(chunk);
        return left;
    }

    static double rms(const std::vector<double>& s, size_t from, size_t count) {
        double sum = 0;
        for (size_t i = from; i < from + count; ++i)
            sum += s[i] * s[i];
        return std::sqrt(sum / static_cast<double>(count));
    }

    static double peak(const std::vector<double>& s) {
        double loudest = 0;
        for (double v : s)
            loudest = std::max(loudest, std::fabs(v));
        return loudest;
    }

    // The loudest frequency within 8 % of `expected` (a semitone is 6 %), by a windowed
    // Fourier sum over 8192 samples from `from`.
    static double loudestFrequencyNear(const std::vector<double>& s, size_t from, double expected) {
        constexpr size_t kWindow = 8192;
        double best = 0, bestFrequency = 0;
        for (double f = expected * 0.92; f <= expected * 1.08; f += expected * 0.001) {
            const double w = 2 * std::numbers::pi * f / kRate;
            double re = 0, im = 0;
            for (size_t i = 0; i < kWindow; ++i) {
                const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / kWindow);
                re += s[from + i] * hann * std::cos(w * i);
                im += s[from + i] * hann * std::sin(w * i);
            }
            if (re * re + im * im > best) best = re * re + im * im, bestFrequency = f;
        }
        return bestFrequency;
    }

    // The longest run of near-silent samples within `count` samples from `from`.
    static size_t longestSilence(const std::vector<double>& s, size_t from, size_t count) {
        size_t longest = 0, run = 0;
        for (size_t i = from; i < from + count; ++i) {
            run = std::fabs(s[i]) < 0.001 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }
};

TEST_F(MusicSoundCheck, NotesStartAtOnceDecayAndRiseThroughTheScale) {
    const double scale[kKeys] = {261.63, 293.66, 329.63, 349.23, 392.00, 440.00, 493.88};
    for (int i = 0; i < kInstruments; ++i) {
        for (int k = 0; k < kKeys; ++k) {
            const std::string file = noteFile(i, k);
            const std::vector<double> s = decode(file);
            ASSERT_GT(s.size(), static_cast<size_t>(kRate * 0.6)) << file;
            EXPECT_LT(s.size(), static_cast<size_t>(kRate * 2.0)) << file;
            const double loudest = peak(s);
            EXPECT_GT(loudest, 0.3) << file;
            // The first 5 ms already sound: no encoder silence in front of the note.
            EXPECT_GT(rms(s, 0, kRate / 200), 0.01) << file;
            // A natural decay: the last 50 ms are far below the loudest part.
            EXPECT_LT(rms(s, s.size() - kRate / 20, kRate / 20), loudest * 0.05) << file;
            const double frequency = loudestFrequencyNear(s, kRate / 10, scale[k]);
            EXPECT_NEAR(frequency, scale[k], scale[k] * 0.015) << file;
        }
    }
}

// The loop decodes to exactly two bars at 100 beats a minute: the encoder's delay and padding
// are gone, so no silent run sits at either end, and the step from its last sample back to its
// first is no larger than the steps inside it.
TEST_F(MusicSoundCheck, DrumLoopRepeatsWithoutGapOrClick) {
    const std::vector<double> s = decode(kMusic + "snd_drum_beat.mp3");
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.size(), static_cast<size_t>(8 * 60 * kRate / 100));
    const size_t edge = kRate / 20;
    EXPECT_LT(longestSilence(s, 0, edge), 40u) << "silence at the start";
    EXPECT_LT(longestSilence(s, s.size() - edge, edge), 40u) << "silence at the end";
    double largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep * 0.5);
    EXPECT_GT(rms(s, 0, s.size()), 0.03) << "the beat is too quiet to hear";
}

TEST_F(MusicSoundCheck, NarrationDecodes) {
    expectSoundsFit({{kMusic + "narr_01.mp3", 1.5, 6}});
}

}  // namespace
