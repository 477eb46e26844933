/*
 * Decodes the content's sound files through SDL_mixer and measures the 16-bit samples that come
 * out. Suite set-up asks the mixer for 44.1 kHz stereo, and both measuring methods count on that
 * format when they turn sample counts into seconds, so they belong between set-up and tear-down.
 * measure reports a failed decode in its result and leaves the judging to its caller, while
 * expectSoundsFit asserts by itself.
 */
#include "SoundCheck.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ContentFiles.h"
#include "content/toolkit/Sound.h"

namespace content_test {

void SoundCheck::SetUpTestSuite() {
    // Set before SDL_Init, which picks the audio driver, so the suite needs no sound card.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
}

void SoundCheck::TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
}

namespace {

constexpr double kRate = 44100;
constexpr int kChannels = 2;
constexpr int kAudible = 328;  // -40 dBFS

}  // namespace

SoundFigures SoundCheck::measure(const std::string& file) {
    SoundFigures f;
    Mix_Chunk* chunk = Mix_LoadWAV((contentDir() / file).c_str());
    if (!chunk) return f;
    const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    const size_t count = chunk->alen / 2;
    f.decoded = true;
    // count covers both channels: 176400 samples are 88200 per channel, or 2 s.
    f.seconds = count / double(kChannels) / kRate;
    for (size_t i = 0; i < count; ++i) {
        const int level = std::abs(int(samples[i]));
        f.peak = std::max(f.peak, level);
        if (level >= 32767) ++f.clipped;
        if (level > kAudible) f.audibleUntil = (i + 1) / double(kChannels) / kRate;
    }
    std::vector<float> mono(count / kChannels);
    // Averages left and right and scales to -1..1 in one division: 16384 on both sides gives 32768
    // / 65536 = 0.5.
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = (samples[2 * i] + samples[2 * i + 1]) / 65536.0f;
    f.loudnessDb = content::Sound(std::move(mono)).loudness();
    Mix_FreeChunk(chunk);
    return f;
}

void SoundCheck::expectSoundsFit(const std::vector<SoundCase>& cases) {
    for (const auto& c : cases) {
        Mix_Chunk* chunk = Mix_LoadWAV((contentDir() / c.file).c_str());
        // A failed decode ends the whole call, so the cases after it are not checked.
        ASSERT_NE(chunk, nullptr) << c.file << ": " << Mix_GetError();
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t count = chunk->alen / 2;
        int loudest = 0;
        for (size_t i = 0; i < count; ++i)
            loudest = std::max(loudest, std::abs(int(samples[i])));
        const double seconds = count / 2.0 / 44100.0;
        EXPECT_GT(loudest, 3000) << c.file << " is nearly silent";
        EXPECT_GE(seconds, c.minSeconds) << c.file;
        EXPECT_LE(seconds, c.maxSeconds) << c.file;
        Mix_FreeChunk(chunk);
    }
}

}  // namespace content_test
