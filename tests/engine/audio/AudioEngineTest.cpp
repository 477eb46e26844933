/*
 * Checks the sound-effect interface through a recording backend that logs calls and tracks sound
 * states but plays nothing. Time does not pass for its sounds: one ends by itself only when a test
 * calls finishSound(), and its callback then waits for Audio::update(). Tests read results from
 * two sides, the state AudioEngine reports and the entries or states the recorder kept.
 */
#include <gtest/gtest.h>

#include "RecorderFixture.h"

using namespace engine;

using AudioEngineTest = RecorderFixture;

// Ids count up from 1 in play order, so a recorded run can be compared with another. The first
// call also fixes the defaults: no loop and full volume.
TEST_F(AudioEngineTest, PlayRecordsTheCallWithDeterministicIds) {
    int first = AudioEngine::play2d("sound/ui_base_1.mp3");
    int second = AudioEngine::play2d("game3_2_en/snd_alarm.mp3", true, 0.5f);

    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    ASSERT_EQ(recorder().entries().size(), 2u);
    EXPECT_EQ(recorder().entries()[0],
              (AudioEntry{"engine", "play", "sound/ui_base_1.mp3", false, 1.0f, first}));
    EXPECT_EQ(recorder().entries()[1],
              (AudioEntry{"engine", "play", "game3_2_en/snd_alarm.mp3", true, 0.5f, second}));
    EXPECT_EQ(AudioEngine::getState(first), SoundState::Playing);
}

// The failed call leaves an entry with the invalid id, so the log shows the attempt even though no
// sound exists.
TEST_F(AudioEngineTest, PlayWithoutFileFailsAndIsStillRecorded) {
    EXPECT_EQ(AudioEngine::play2d(""), AudioEngine::kInvalidId);
    ASSERT_EQ(recorder().entries().size(), 1u);
    EXPECT_EQ(recorder().entries()[0].id, AudioEngine::kInvalidId);
    EXPECT_FALSE(recorder().isAnythingPlaying());
}

TEST_F(AudioEngineTest, VolumesAreClampedToTheUnitRange) {
    struct Case {
        float requested;
        float kept;
    };
    // One value below the range, one inside, one on the edge and one above: -0.5 becomes 0 and 7
    // becomes 1. The limit has to hold both for the volume given to play2d() and for a later
    // setVolume(), and the backend must receive the limited value.
    for (Case c : {Case{-0.5f, 0.0f}, Case{0.3f, 0.3f}, Case{1.0f, 1.0f}, Case{7.0f, 1.0f}}) {
        int id = AudioEngine::play2d("a.mp3", false, c.requested);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), c.kept) << c.requested;
        EXPECT_FLOAT_EQ(recorder().soundVolume(id), c.kept) << c.requested;
        AudioEngine::setVolume(id, c.requested);
        EXPECT_FLOAT_EQ(recorder().soundVolume(id), c.kept) << c.requested;
    }
}

TEST_F(AudioEngineTest, PauseResumeAndStopOneSound) {
    int id = AudioEngine::play2d("a.mp3", true);
    // A second sound shows that the calls for one id leave the others as they were.
    int other = AudioEngine::play2d("b.mp3", true);

    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), SoundState::Paused);
    EXPECT_EQ(AudioEngine::getState(other), SoundState::Playing);
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), SoundState::Playing);
    AudioEngine::stop(id);
    EXPECT_EQ(AudioEngine::getState(id), SoundState::Stopped);
    AudioEngine::resume(id);  // a stopped sound does not come back
    EXPECT_EQ(AudioEngine::getState(id), SoundState::Stopped);
    EXPECT_EQ(AudioEngine::getState(other), SoundState::Playing);
    // An id that was never handed out reads as Stopped, so callers need no separate check for old
    // or unknown ids.
    EXPECT_EQ(AudioEngine::getState(12345), SoundState::Stopped);
}

// The pause panel pauses all sounds twice and resumes once; a sound stopped meanwhile stays off.
TEST_F(AudioEngineTest, PauseAllTwiceThenResumeAllOnce) {
    int a = AudioEngine::play2d("a.mp3", true);
    int b = AudioEngine::play2d("b.mp3");
    int stopped = AudioEngine::play2d("c.mp3");
    // Stopped before the pause, so resumeAll() must tell it apart from the paused sounds and leave
    // it off.
    AudioEngine::stop(stopped);

    AudioEngine::pauseAll();
    // Pauses do not add up: after two of them a single resumeAll() is enough.
    AudioEngine::pauseAll();
    EXPECT_FALSE(recorder().isAnythingPlaying());
    AudioEngine::resumeAll();

    EXPECT_EQ(AudioEngine::getState(a), SoundState::Playing);
    EXPECT_EQ(AudioEngine::getState(b), SoundState::Playing);
    EXPECT_EQ(AudioEngine::getState(stopped), SoundState::Stopped);
}

TEST_F(AudioEngineTest, AllOperationsLeaveTheMusicAndEffectsPlayerAlone) {
    player().playBackgroundMusic("back.mp3", true);
    unsigned effect = player().playEffect("pop.mp3");
    AudioEngine::play2d("a.mp3");

    AudioEngine::pauseAll();
    EXPECT_TRUE(player().isBackgroundMusicPlaying());
    // Effects and engine sounds are looked up in the recorder by the same kind of id, so
    // pauseAll(), stopAll() and end() must pick out the engine's own sounds. The cast is needed
    // because playEffect() returns an unsigned id.
    EXPECT_EQ(recorder().soundState(static_cast<int>(effect)), SoundState::Playing);
    AudioEngine::stopAll();
    AudioEngine::end();
    EXPECT_TRUE(player().isBackgroundMusicPlaying());
    EXPECT_EQ(recorder().soundState(static_cast<int>(effect)), SoundState::Playing);
}

TEST_F(AudioEngineTest, FinishCallbackRunsOnceWhenTheSoundEndsByItself) {
    int narration = AudioEngine::play2d("narr_01.mp3");
    int stopped = AudioEngine::play2d("b.mp3");
    std::vector<std::pair<int, std::string>> finished;
    auto note = [&](int id, const std::string& file) { finished.emplace_back(id, file); };
    AudioEngine::setFinishCallback(narration, note);
    AudioEngine::setFinishCallback(stopped, note);

    AudioEngine::stop(stopped);  // a stop is no finish
    recorder().finishSound(narration);
    EXPECT_TRUE(finished.empty()) << "callbacks wait for the frame's update";
    Audio::update();
    // The second update would report the sound again if its callback were not dropped after the
    // first.
    Audio::update();

    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], (std::pair<int, std::string>{narration, "narr_01.mp3"}));
    EXPECT_EQ(AudioEngine::getState(narration), SoundState::Stopped);
}

TEST_F(AudioEngineTest, FinishCallbackMayStartTheNextSound) {
    int first = AudioEngine::play2d("one.mp3");
    int next = AudioEngine::kInvalidId;
    // The callback starts and stops sounds while update() is still delivering, so delivery must
    // survive changes to the set of sounds. stopAll() ends the first new sound, and the one
    // started after it must still be playing once update() returns.
    AudioEngine::setFinishCallback(first, [&](int, const std::string&) {
        next = AudioEngine::play2d("two.mp3");
        AudioEngine::stopAll();
        next = AudioEngine::play2d("two.mp3");
    });
    recorder().finishSound(first);
    Audio::update();
    EXPECT_EQ(AudioEngine::getState(next), SoundState::Playing);
}

TEST_F(AudioEngineTest, EndStopsEverythingForgetsCallbacksAndStaysUsable) {
    int id = AudioEngine::play2d("a.mp3", true);
    bool called = false;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { called = true; });
    AudioEngine::end();
    // The sound was already stopped by end(), so finishing it now must not wake the forgotten
    // callback.
    recorder().finishSound(id);
    Audio::update();

    EXPECT_FALSE(called);
    EXPECT_FALSE(recorder().isAnythingPlaying());
    int again = AudioEngine::play2d("a.mp3");
    // Numbering goes on after end(), so an id kept from before cannot name a new sound.
    EXPECT_GT(again, id);
    EXPECT_EQ(AudioEngine::getState(again), SoundState::Playing);
    // end() is logged as one operation, with no separate stop for the sound it cut off.
    EXPECT_EQ(ops(), (std::vector<std::string>{"engine/play", "engine/end", "engine/play"}));
}

TEST_F(AudioEngineTest, EveryCallIsLoggedInOrder) {
    AudioEngine::preload("a.mp3");
    int id = AudioEngine::play2d("a.mp3");
    AudioEngine::pause(id);
    AudioEngine::resume(id);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    AudioEngine::stop(id);
    // Nothing is playing by now, yet the call is still logged.
    AudioEngine::stopAll();

    EXPECT_EQ(ops(), (std::vector<std::string>{
                         "engine/preload", "engine/play", "engine/pause", "engine/resume",
                         "engine/pauseAll", "engine/resumeAll", "engine/stop", "engine/stopAll"}));
    EXPECT_EQ(recorder().entries()[0].file, "a.mp3");
    EXPECT_EQ(recorder().entries()[2].id, id);
    // Counting from 0, entry 2 is the pause and entry 6 the single stop. The calls on all sounds
    // lie between them.
    EXPECT_EQ(recorder().entries()[6].id, id);
}
