/*
 * Drives the player for background music and effects and checks it from two sides: through its own
 * getters, and through the log and sound states kept by the recording backend. The fixture gives
 * each test a clean start, so entry indices and op lists count from the test's first call or from
 * the last clear() inside it. The ids returned by playEffect are cast to int and used directly as
 * the recorder's sound ids. Sounds started through AudioEngine act as a control that the player's
 * bulk operations and its shutdown must leave playing.
 */
#include <gtest/gtest.h>

#include "RecorderFixture.h"

using namespace engine;

using MusicEffectsPlayerTest = RecorderFixture;

TEST_F(MusicEffectsPlayerTest, MusicPlaysPausesResumesAndStops) {
    EXPECT_FALSE(player().isBackgroundMusicPlaying());
    player().resumeBackgroundMusic();  // nothing was paused: no music starts
    EXPECT_FALSE(player().isBackgroundMusicPlaying());

    player().playBackgroundMusic("sound/play0.mp3", true);
    EXPECT_TRUE(player().isBackgroundMusicPlaying());
    player().pauseBackgroundMusic();
    EXPECT_FALSE(player().isBackgroundMusicPlaying());
    player().resumeBackgroundMusic();
    EXPECT_TRUE(player().isBackgroundMusicPlaying());
    player().stopBackgroundMusic();
    EXPECT_FALSE(player().isBackgroundMusicPlaying());
    player().resumeBackgroundMusic();
    EXPECT_FALSE(player().isBackgroundMusicPlaying());

    // The early resume started nothing but is still logged, as entry 0, so the play call is found
    // at index 1.
    ASSERT_FALSE(recorder().entries().empty());
    EXPECT_EQ(recorder().entries()[1],
              (AudioEntry{"music", "play", "sound/play0.mp3", true, 1.0f}));
    // Resumes without effect reach the log as well, in call order, while the
    // isBackgroundMusicPlaying() queries between them leave no entry.
    EXPECT_EQ(ops(), (std::vector<std::string>{"music/resume", "music/play", "music/pause",
                                               "music/resume", "music/stop", "music/resume"}));
}

TEST_F(MusicEffectsPlayerTest, VolumesStartFullAreClampedAndRecorded) {
    EXPECT_FLOAT_EQ(player().getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(player().getEffectsVolume(), 1.0f);
    struct Case {
        float requested;
        float kept;
    };
    // Requests outside 0 to 1 end up at the nearer limit: -1.0 is kept as 0.0 and 1.5 as 1.0,
    // while 0.7 passes unchanged.
    for (Case c : {Case{0.7f, 0.7f}, Case{-1.0f, 0.0f}, Case{1.5f, 1.0f}}) {
        // With the log emptied for each case, the two setters produce entry 0 (music) and entry 1
        // (effect). The size check of 2 further down also shows that the getters log nothing.
        recorder().clear();
        player().setBackgroundMusicVolume(c.requested);
        player().setEffectsVolume(c.requested);
        EXPECT_FLOAT_EQ(player().getBackgroundMusicVolume(), c.kept);
        EXPECT_FLOAT_EQ(player().getEffectsVolume(), c.kept);
        EXPECT_FLOAT_EQ(recorder().musicVolume(), c.kept);
        ASSERT_EQ(recorder().entries().size(), 2u);
        EXPECT_TRUE(recorder().entries()[0].isVolumeChange());
        EXPECT_EQ(recorder().entries()[0].facility, "music");
        EXPECT_FLOAT_EQ(recorder().entries()[0].volume, c.kept);
        EXPECT_EQ(recorder().entries()[1].facility, "effect");
        EXPECT_FLOAT_EQ(recorder().entries()[1].volume, c.kept);
    }
}

TEST_F(MusicEffectsPlayerTest, EffectsPlayAtGainTimesTheEffectsVolume) {
    player().setEffectsVolume(0.8f);
    unsigned loud = player().playEffect("a.mp3");
    // The last argument is the gain: 0.5 times the effects volume of 0.8 gives 0.4 in the backend.
    // The first effect has the default gain and sounds at the full 0.8.
    unsigned soft = player().playEffect("b.mp3", true, 1.0f, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(recorder().soundVolume(static_cast<int>(loud)), 0.8f);
    EXPECT_FLOAT_EQ(recorder().soundVolume(static_cast<int>(soft)), 0.4f);
    EXPECT_FLOAT_EQ(recorder().entries().back().volume, 0.4f);
    EXPECT_TRUE(recorder().entries().back().loop);

    player().setEffectsVolume(0.0f);  // sound switched off: playing effects go quiet too
    EXPECT_FLOAT_EQ(recorder().soundVolume(static_cast<int>(loud)), 0.0f);
    EXPECT_FLOAT_EQ(recorder().soundVolume(static_cast<int>(soft)), 0.0f);
    player().setEffectsVolume(0.8f);
    // The 0.4 cannot be worked out from the muted volume of 0.0, so the gain of a playing effect
    // has to be remembered apart from its current volume.
    EXPECT_FLOAT_EQ(recorder().soundVolume(static_cast<int>(soft)), 0.4f);
}

TEST_F(MusicEffectsPlayerTest, EffectIdsAreDistinctAndZeroMeansNotPlayed) {
    unsigned a = player().playEffect("a.mp3");
    // The same file is played twice on purpose: an id names one playing sound, not a file.
    unsigned b = player().playEffect("a.mp3");
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    // An empty file name plays nothing and returns 0, which is why the ids of real effects must
    // differ from 0.
    EXPECT_EQ(player().playEffect(""), 0u);
}

TEST_F(MusicEffectsPlayerTest, OneEffectPausesResumesAndStops) {
    unsigned id = player().playEffect("a.mp3", true);
    int backendId = static_cast<int>(id);
    player().pauseEffect(id);
    EXPECT_EQ(recorder().soundState(backendId), SoundState::Paused);
    player().resumeEffect(id);
    EXPECT_EQ(recorder().soundState(backendId), SoundState::Playing);
    player().stopEffect(id);
    EXPECT_EQ(recorder().soundState(backendId), SoundState::Stopped);
    // The stop entry identifies the sound by id alone: its file is empty and its loop flag is
    // false, although the effect was started looping.
    EXPECT_EQ(recorder().entries().back(),
              (AudioEntry{"effect", "stop", "", false, 1.0f, backendId}));
}

TEST_F(MusicEffectsPlayerTest, AllEffectsOperationsLeaveMusicAndAudioEngineAlone) {
    player().playBackgroundMusic("back.mp3", true);
    unsigned a = player().playEffect("a.mp3", true);
    unsigned b = player().playEffect("b.mp3", true);
    // Started outside the player, so it shows whether the calls for all effects stay within the
    // player's own sounds.
    int engineSound = AudioEngine::play2d("c.mp3", true);

    player().pauseAllEffects();
    EXPECT_EQ(recorder().soundState(static_cast<int>(a)), SoundState::Paused);
    EXPECT_EQ(recorder().soundState(static_cast<int>(b)), SoundState::Paused);
    EXPECT_EQ(AudioEngine::getState(engineSound), SoundState::Playing);
    EXPECT_TRUE(player().isBackgroundMusicPlaying());

    player().resumeAllEffects();
    EXPECT_EQ(recorder().soundState(static_cast<int>(a)), SoundState::Playing);

    player().stopAllEffects();
    EXPECT_EQ(recorder().soundState(static_cast<int>(a)), SoundState::Stopped);
    EXPECT_EQ(recorder().soundState(static_cast<int>(b)), SoundState::Stopped);
    EXPECT_EQ(AudioEngine::getState(engineSound), SoundState::Playing);
    EXPECT_TRUE(player().isBackgroundMusicPlaying());
}

// Shutting the player down, as the game frame does before it re-applies the sound switch.
TEST_F(MusicEffectsPlayerTest, EndSilencesThePlayerAndAFreshOneStartsAtFullVolume) {
    // Both volumes go to 0 first, so that the 1.0 found after end() can only come from a reset.
    player().setBackgroundMusicVolume(0.0f);
    player().setEffectsVolume(0.0f);
    player().playBackgroundMusic("back.mp3", true);
    unsigned effect = player().playEffect("a.mp3", true);
    int engineSound = AudioEngine::play2d("c.mp3", true);
    recorder().clear();

    MusicEffectsPlayer::end();
    // The running effect is stopped without an effect/stop entry; only its state in the recorder
    // tells.
    EXPECT_EQ(ops(), (std::vector<std::string>{"music/end"}));
    // player() asks for the instance on each call, so the checks after end() do not use a
    // reference taken before it.
    EXPECT_FALSE(player().isBackgroundMusicPlaying());
    EXPECT_EQ(recorder().soundState(static_cast<int>(effect)), SoundState::Stopped);
    EXPECT_EQ(AudioEngine::getState(engineSound), SoundState::Playing);
    EXPECT_FLOAT_EQ(player().getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(player().getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(recorder().musicVolume(), 1.0f);

    player().setEffectsVolume(0.8f);
    unsigned later = player().playEffect("a.mp3");
    EXPECT_FLOAT_EQ(recorder().soundVolume(static_cast<int>(later)), 0.8f);
}

TEST_F(MusicEffectsPlayerTest, PreloadsAreRecordedAndUnloadStopsTheEffect) {
    player().preloadBackgroundMusic("back.mp3");
    player().preloadEffect("a.mp3");
    unsigned id = player().playEffect("a.mp3", true);
    player().unloadEffect("a.mp3");

    EXPECT_EQ(recorder().soundState(static_cast<int>(id)), SoundState::Stopped);
    // Unloading stops the running effect without logging anything, so the list ends with
    // effect/play.
    EXPECT_EQ(ops(), (std::vector<std::string>{"music/preload", "effect/preload", "effect/play"}));
    EXPECT_EQ(recorder().entries()[0].file, "back.mp3");
    EXPECT_EQ(recorder().entries()[1].file, "a.mp3");
}
