/*
 * Decodes sound files into memory and checks their loudness and length, relying on the device
 * opened for the suite, since SDL_mixer converts loaded files to its 44100 Hz, 16-bit stereo
 * format.
 */
#include "SoundCheck.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ContentFiles.h"

namespace content_test {

void SoundCheck::SetUpTestSuite() {
    // SDL reads this when audio starts, so it must come before SDL_Init; the dummy driver needs no
    // sound hardware.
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

void SoundCheck::expectSoundsFit(const std::vector<SoundCase>& cases) {
    for (const auto& c : cases) {
        Mix_Chunk* chunk = Mix_LoadWAV((contentDir() / c.file).c_str());
        ASSERT_NE(chunk, nullptr) << c.file << ": " << Mix_GetError();
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t count = chunk->alen / 2;
        int loudest = 0;
        for (size_t i = 0; i < count; ++i)
            loudest = std::max(loudest, std::abs(int(samples[i])));
        // Left and right samples alternate: 88200 samples are 44100 frames, or 1 second.
        const double seconds = count / 2.0 / 44100.0;
        EXPECT_GT(loudest, 3000) << c.file << " is nearly silent";
        EXPECT_GE(seconds, c.minSeconds) << c.file;
        EXPECT_LE(seconds, c.maxSeconds) << c.file;
        Mix_FreeChunk(chunk);
    }
}

}  // namespace content_test
