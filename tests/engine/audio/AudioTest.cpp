/*
 * Checks the parts that both audio players share: the backend behind them, the path resolver and
 * the observer. A call from either player is reported under the file name the caller gave, while
 * the backend receives the resolved path. Replacing the backend, or failing to open a real device,
 * must leave both players usable.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "RecorderFixture.h"
#include "engine/base/Log.h"

using namespace engine;

using AudioTest = RecorderFixture;

TEST_F(AudioTest, RecorderIsTheDefaultBackend) {
    EXPECT_NE(Audio::recorder(), nullptr);
}

// The resolver turns back.mp3 into /content/back.mp3 for the backend alone. Log entries keep the
// short name, so they do not depend on where the content is installed.
TEST_F(AudioTest, FilesAreResolvedForTheBackendButLoggedAsNamed) {
    Audio::setPathResolver([](const std::string& file) { return "/content/" + file; });
    player().playBackgroundMusic("back.mp3", true);
    AudioEngine::play2d("sound/ui_base_2.mp3");

    EXPECT_EQ(recorder().musicPath(), "/content/back.mp3");
    EXPECT_EQ(recorder().entries()[0].file, "back.mp3");
    EXPECT_EQ(recorder().entries()[1].file, "sound/ui_base_2.mp3");
}

namespace {
// A backend that keeps no log of its own, as a real device does.
class QuietBackend : public RecorderAudioBackend {
  public:
    // Dropping the entries here keeps entries() empty, so whatever the test sees must have come
    // through the observer.
    void record(const AudioEntry&) override {}
};
}  // namespace

TEST_F(AudioTest, ObserverSeesEveryCallWhateverTheBackend) {
    std::vector<AudioEntry> seen;
    Audio::setObserver([&](const AudioEntry& e) { seen.push_back(e); });
    // Installed after the observer, which shows that the observer outlives a change of backend.
    Audio::useBackend(std::make_unique<QuietBackend>());

    int id = AudioEngine::play2d("a.mp3", true, 0.5f);
    player().setEffectsVolume(0.8f);
    player().playBackgroundMusic("back.mp3");
    MusicEffectsPlayer::end();

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (AudioEntry{"engine", "play", "a.mp3", true, 0.5f, id}));
    EXPECT_EQ(seen[1], (AudioEntry{"effect", "volume", "", false, 0.8f}));
    EXPECT_EQ(seen[2].op, "play");
    EXPECT_EQ(seen[3], (AudioEntry{"music", "end"}));
    EXPECT_TRUE(Audio::recorder()->entries().empty());
}

TEST_F(AudioTest, AnythingPlayingCoversMusicAndSounds) {
    EXPECT_FALSE(recorder().isAnythingPlaying());
    player().playBackgroundMusic("back.mp3");
    EXPECT_TRUE(recorder().isAnythingPlaying());
    player().pauseBackgroundMusic();
    EXPECT_FALSE(recorder().isAnythingPlaying());
    unsigned effect = player().playEffect("a.mp3");
    EXPECT_TRUE(recorder().isAnythingPlaying());
    player().stopEffect(effect);
    EXPECT_FALSE(recorder().isAnythingPlaying());
}

TEST_F(AudioTest, MixerFallsBackToTheRecorderWithOneLogLine) {
    std::vector<std::string> lines;
    int sink = LogSinks::add([&](const std::string& line) { lines.push_back(line); });
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);

    EXPECT_FALSE(Audio::useMixer());

    ::unsetenv("SDL_AUDIODRIVER");
    LogSinks::remove(sink);
    ASSERT_NE(Audio::recorder(), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("audio"), std::string::npos) << lines[0];
    // A positive id shows that the fallback recorder accepts calls right after the failed switch.
    EXPECT_GT(AudioEngine::play2d("a.mp3"), 0);
}
