// A smoke test of the SDL2_mixer backend on SDL's dummy audio driver (no sound card needed).

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "RecorderFixture.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

// WAV files store numbers low byte first. Writing byte by byte gives that order on any host: 22050
// is 0x5622 and goes out as 0x22, 0x56.
void put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8));
}
// The low half goes first, to keep the same byte order across all four bytes.
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A mono 16-bit PCM tone of the given length.
void writeTone(const std::filesystem::path& path, double seconds) {
    const std::uint32_t rate = 22050;
    // Rounded down to whole samples: 2.0 s gives 44100 and 0.05 s gives 1102.
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of headers plus 2 bytes a sample, so
    // 88236 for the 2 s tone.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long, the sum of the six fields that follow.
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    // Bytes per second, then bytes per sample frame, then bits per sample. They must agree with
    // each other: one channel of 16 bits is 2 bytes a frame.
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        double v = std::sin(2.0 * M_PI * 440.0 * i / rate) * 8000.0;
        // Goes through the signed type first, because converting a negative double straight to an
        // unsigned type is undefined. -1 is stored as 0xffff.
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
}

class MixerAudioBackendTest : public RecorderFixture {
  protected:
    void SetUp() override {
        RecorderFixture::SetUp();
        // The process id keeps test runs going on at the same time out of each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("audionet-mixer-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        writeTone(dir_ / "long.wav", 2.0);
        writeTone(dir_ / "short.wav", 0.05);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The driver variable has to be set before this call opens the device. A skip leaves
        // SetUp() here, but TearDown() still runs and removes the files.
        if (!Audio::useMixer()) GTEST_SKIP() << "no audio device could be opened";
        Audio::setPathResolver([this](const std::string& file) { return (dir_ / file).string(); });
    }
    void TearDown() override {
        RecorderFixture::TearDown();  // closes the device before its files go
        ::unsetenv("SDL_AUDIODRIVER");
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
};

}  // namespace

TEST_F(MixerAudioBackendTest, PlaysPausesResumesAndStopsASound) {
    // No recorder means the mixer is really in use and has not fallen back.
    ASSERT_EQ(Audio::recorder(), nullptr);
    // Looped, so the sound cannot run out between the calls and be mistaken for a stopped one.
    int id = AudioEngine::play2d("long.wav", true, 0.5f);
    ASSERT_GT(id, 0);
    EXPECT_EQ(AudioEngine::getState(id), SoundState::Playing);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(id), SoundState::Paused);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(id), SoundState::Playing);
    AudioEngine::stop(id);
    EXPECT_EQ(AudioEngine::getState(id), SoundState::Stopped);
}

TEST_F(MixerAudioBackendTest, PlaysMusicAndEffects) {
    player().playBackgroundMusic("long.wav", true);
    EXPECT_TRUE(player().isBackgroundMusicPlaying());
    player().pauseBackgroundMusic();
    EXPECT_FALSE(player().isBackgroundMusicPlaying());
    player().resumeBackgroundMusic();
    EXPECT_TRUE(player().isBackgroundMusicPlaying());

    unsigned effect = player().playEffect("long.wav", false, 1.0f, -0.5f, 0.5f);
    ASSERT_NE(effect, 0u);
    player().setEffectsVolume(0.2f);
    player().stopAllEffects();
    // Asked of the backend directly, since there is no recorder to look into here.
    EXPECT_EQ(Audio::backend().soundState(static_cast<int>(effect)), SoundState::Stopped);
    MusicEffectsPlayer::end();
    EXPECT_FALSE(player().isBackgroundMusicPlaying());
}

TEST_F(MixerAudioBackendTest, AMissingFileIsLoggedOnceAndDoesNotPlay) {
    std::vector<std::string> lines;
    int sink = LogSinks::add([&](const std::string& line) { lines.push_back(line); });
    // Three calls on both players fail on the same file and must share one log line. Each player
    // reports failure in its own way: an invalid id, a zero, or music that is not playing.
    EXPECT_EQ(AudioEngine::play2d("missing.wav"), AudioEngine::kInvalidId);
    EXPECT_EQ(player().playEffect("missing.wav"), 0u);
    player().playBackgroundMusic("missing.wav");
    LogSinks::remove(sink);

    EXPECT_FALSE(player().isBackgroundMusicPlaying());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("missing.wav"), std::string::npos) << lines[0];
}

// The device plays in real time, so this waits (bounded) for a 50 ms sound to run out.
TEST_F(MixerAudioBackendTest, ASoundThatRunsOutCallsItsFinishCallback) {
    int id = AudioEngine::play2d("short.wav");
    ASSERT_GT(id, 0);
    // Real ids are above 0, so 0 can stand for "not finished yet" in the loop below.
    int finishedId = 0;
    AudioEngine::setFinishCallback(id, [&](int done, const std::string&) { finishedId = done; });
    for (int waited = 0; finishedId == 0 && waited < 3000; waited += 10) {
        SDL_Delay(10);
        // Callbacks are delivered from here, so sleeping alone would never end the wait before its
        // 3 s limit.
        Audio::update();
    }
    EXPECT_EQ(finishedId, id);
    EXPECT_EQ(AudioEngine::getState(id), SoundState::Stopped);
}

// The device mixes in buffers of the size asked for: a sound's delay from its play call to the
// speaker is at most about two of them.
TEST_F(MixerAudioBackendTest, TheDeviceMixesInBuffersOfTheAskedSize) {
    // Static, because a lambda passed as a C callback cannot capture a local variable, and atomic,
    // because the mixer calls it from the audio thread.
    static std::atomic<int> mixedBytes{0};
    // A static keeps its value if the test is repeated in one process, so it is cleared before the
    // hook is set.
    mixedBytes = 0;
    Mix_SetPostMix([](void*, Uint8*, int length) { mixedBytes = length; }, nullptr);
    for (int waited = 0; mixedBytes == 0 && waited < 1000; waited += 5)
        SDL_Delay(5);
    Mix_SetPostMix(nullptr, nullptr);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Asks for the format the device really opened with, which may differ from the one requested.
    // A result of 0 means no device is open.
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    // The macro gives bits per sample, so 16-bit stereo makes 2 * 16 / 8 = 4 bytes a frame.
    const int bytesPerFrame = channels * SDL_AUDIO_BITSIZE(format) / 8;
    EXPECT_EQ(mixedBytes.load(), MixerAudioBackend::kBufferFrames * bytesPerFrame);
}
