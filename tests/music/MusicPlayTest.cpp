// The music toy played through touches on the generated content: keys under one and two
// fingers, the dances, the recorder and its playback, the instruments and the beat.

#include <algorithm>
#include <string>
#include <vector>

#include "MusicFixture.h"
#include "engine/assets/TextureCache.h"

using namespace engine;

namespace {
// Keys sit in a row at y 145, so a touch at y 400 lands on none of them and serves as a touch that
// just lets go of held keys.
const Vec2 kAboveTheKeys{512, 400};

// Converts seconds to whole frames at 60 a second. Adding 0.5 before the cut rounds to the nearest
// frame, so a float product a hair under 30 still gives 30 and not 29.
int framesOf(float seconds) {
    return static_cast<int>(seconds * 60 + 0.5f);
}
}  // namespace

// Starts the toy with the sound on before each test and lets a test either record through the
// buttons or put a hand-made recording straight into the game. Playback tests use the second way
// because the times are then exact.
class MusicPlayTest : public MusicFixture {
  protected:
    void SetUp() override {
        start();
        h.step(0.2f);
        // Drops what the start itself put into the recorder's log, so a test sees what it caused.
        // The test without a recording counts on this: it expects exactly one entry in the whole
        // log.
        h.audio().clear();
    }

    // A recording made by hand: (time, key) pairs, the end mark last.
    void recordingOf(std::vector<RecordData> records) { game->records = std::move(records); }

    // Presses play and counts frames from the moment the callback ran.
    std::vector<Note> playBackOver(int frames) {
        h.down(0, onScreen(game->playButton));
        // The release goes straight to the director and not through the harness's up(), so that
        // counting begins right at it. A frame run in between would shift the number of each note
        // by one.
        h.director().injectTouchEnded(0, onScreen(game->playButton));
        return notesOverFrames(frames);
    }
};

// Checks that a key press loads nothing: pictures are compared with the texture cache, and notes
// with the preload entries in the audio log.
TEST_F(MusicPlayTest, StartsWithEverythingAKeyPressNeedsInMemory) {
    auto* textures = TextureCache::getInstance();
    for (int k = 0; k < GameMusic::kKeyCount; ++k)
        EXPECT_NE(textures->getTextureForKey(game->backgroundFile(k)), nullptr) << k;
    // The baseline is taken after the lookups and before the first tap. If a press loaded a
    // picture, the count after the loop would be higher.
    const size_t texturesBefore = textures->textureCount();
    for (int k = 0; k < GameMusic::kKeyCount; ++k) {
        h.tap(keyAt(k));
        EXPECT_EQ(game->background->getTexture(),
                  textures->getTextureForKey(game->backgroundFile(k)))
            << k;
    }
    EXPECT_EQ(textures->textureCount(), texturesBefore) << "a key press loaded a picture";

    // The notes of the selected instrument were decoded before the first press.
    h.audio().clear();
    // SetUp has already cleared the first scene's preloads from the log, so a second scene is run
    // on an empty log to see them. The fixture's pointer must then be set to the new game, because
    // note() and the other readers go through it.
    h.run(GameMusic::createScene());
    game = h.first<GameMusic>();
    std::vector<std::string> preloaded;
    for (const auto& entry : h.audio().entries())
        if (entry.op == "preload") preloaded.push_back(entry.file);
    // Looks for the notes of instrument 0, the one selected at the start. Their order in the log
    // does not matter.
    for (int k = 0; k < GameMusic::kKeyCount; ++k)
        EXPECT_NE(std::find(preloaded.begin(), preloaded.end(), note(0, k)), preloaded.end());
}

TEST_F(MusicPlayTest, APressPlaysItsKeyOnceWhileHeldAndTheLiftLetsItGo) {
    h.down(0, keyAt(2));
    EXPECT_EQ(notesPlayed(), std::vector<std::string>{note(0, 2)});
    EXPECT_FLOAT_EQ(key(2)->getScale(), GameMusic::kPressedScale);
    // A key's tag holds the id of the touch that presses it, here finger 0, and kFree when no
    // touch does.
    EXPECT_EQ(key(2)->getTag(), 0);
    // Keys are 133 apart and key 2 is centred at x 383, so moving to 403 and then 358 stays well
    // inside it.
    h.move(0, keyAt(2) + Vec2{20, 30});
    h.move(0, keyAt(2) + Vec2{-25, -40});
    EXPECT_EQ(notesPlayed().size(), 1u) << "holding or sliding within a key repeated it";
    h.up(0, keyAt(2) + Vec2{-25, -40});
    EXPECT_FLOAT_EQ(key(2)->getScale(), 1.0f);
    EXPECT_EQ(key(2)->getTag(), GameMusic::kFree);
    h.tap(keyAt(2));
    EXPECT_EQ(notesPlayed().size(), 2u) << "a new press plays again";
}

TEST_F(MusicPlayTest, ASlideAcrossTheKeysPlaysEachOnceAndLetsGoOfThoseLeft) {
    h.down(0, keyAt(0));
    // Moves in steps of 20 from x 117 to 897, which gives several moves on each key, so none is
    // jumped over. The extra move after the loop puts the finger on the centre of key 6 at x 915.
    for (float x = keyAt(0).x; x <= keyAt(6).x; x += 20)
        h.move(0, {x, keyAt(0).y});
    h.move(0, keyAt(6));
    std::vector<std::string> expected;
    for (int k = 0; k < GameMusic::kKeyCount; ++k)
        expected.push_back(note(0, k));
    EXPECT_EQ(notesPlayed(), expected);
    // The last key is left out of this check: the finger is still on it, so it must stay pressed.
    for (int k = 0; k < GameMusic::kKeyCount - 1; ++k) {
        EXPECT_FLOAT_EQ(key(k)->getScale(), 1.0f) << k;
        EXPECT_EQ(key(k)->getTag(), GameMusic::kFree) << k;
    }
    EXPECT_FLOAT_EQ(key(6)->getScale(), GameMusic::kPressedScale);
}

// Any finger presses; only the first slides; every touch lets go of the keys it is not on,
// also of one the other finger holds.
TEST_F(MusicPlayTest, TwoFingersPressTwoKeysButOnlyTheFirstSlides) {
    h.down(0, keyAt(1));
    h.down(1, keyAt(4));
    EXPECT_EQ(notesPlayed(), (std::vector<std::string>{note(0, 1), note(0, 4)}));
    EXPECT_EQ(key(4)->getTag(), 1);
    EXPECT_EQ(key(1)->getTag(), GameMusic::kFree) << "the second touch let go of the first key";
    EXPECT_FLOAT_EQ(key(1)->getScale(), 1.0f);

    // Finger 1 leaves key 4 without effect: key 5 does not sound, and key 4 keeps the tag 1
    // although the finger is no longer on it.
    h.move(1, keyAt(5));
    EXPECT_EQ(notesPlayed().size(), 2u) << "the second finger slid onto a key";
    EXPECT_EQ(key(4)->getTag(), 1);

    // The first finger's slide does two things at once: it plays key 2 and frees the keys it is
    // not on, among them key 4, which still carries the tag of finger 1.
    h.move(0, keyAt(2));
    EXPECT_EQ(notesPlayed().back(), note(0, 2));
    EXPECT_EQ(key(4)->getTag(), GameMusic::kFree) << "the first finger's touch keeps key 4 held";
    EXPECT_FLOAT_EQ(key(4)->getScale(), 1.0f);
    h.up(1, keyAt(5));
    h.up(0, keyAt(2));
    EXPECT_EQ(key(2)->getTag(), GameMusic::kFree);
}

TEST_F(MusicPlayTest, APressDuringTheDanceSoundsButDoesNotRestartIt) {
    SkeletonAnimation* dancer = game->character(3);
    EXPECT_EQ(dancer->getTag(), GameMusic::kFree);
    h.tap(keyAt(3));
    // Holding a reference keeps this track entry alive for the whole test. Otherwise a later entry
    // could be created at the same address and the pointer comparisons below would prove nothing.
    Ref<TrackEntry> dance = dancer->getCurrent(0);
    ASSERT_TRUE(dance);
    EXPECT_EQ(dancer->getTag(), GameMusic::kDancing);
    h.step(0.3f);
    h.tap(keyAt(3));
    EXPECT_EQ(notesPlayed().size(), 2u);
    EXPECT_EQ(dancer->getCurrent(0), dance) << "the dance started again";

    // Together with the 0.3 s before, this runs past the end of the dance. The next tap must then
    // create a new track entry, which shows that the character can dance again.
    h.step(1.5f);
    EXPECT_EQ(dancer->getTag(), GameMusic::kFree) << "the dance's end frees the character";
    h.tap(keyAt(3));
    EXPECT_NE(dancer->getCurrent(0), dance);
}

// Follows one recording from start to stop: the state of the buttons, the keys kept, the time
// between them, and what a second recording leaves of the first.
TEST_F(MusicPlayTest, TheRecorderKeepsEachKeyWithItsTimeAndAnEndMark) {
    press(game->recordButton);
    EXPECT_TRUE(game->recording);
    EXPECT_TRUE(showsFrame(game->recordButton, "4_a_3.png"));
    EXPECT_FALSE(game->playButton->isEnabled());
    EXPECT_EQ(restingOpacity(game->playButton), GameMusic::kDimmed);
    // A real touch on the dimmed button, to show that being disabled stops the callback and is not
    // just a look.
    press(game->playButton);
    EXPECT_FALSE(game->playingBack) << "play started while recording";

    h.step(0.5f);
    h.down(0, keyAt(0));  // 16 frames after the next press
    h.up(0, keyAt(0));
    h.step(0.25f);
    h.tap(keyAt(3));  // 31 frames before the stop
    h.step(0.5f);
    press(game->recordButton);

    EXPECT_FALSE(game->recording);
    EXPECT_TRUE(game->playButton->isEnabled());
    EXPECT_EQ(restingOpacity(game->playButton), 255);
    EXPECT_TRUE(showsFrame(game->recordButton, "4_a_1.png"));
    // Two keys give three records. The last is the end mark, whose time is the moment of the stop,
    // so the silence after the last key is kept too.
    ASSERT_EQ(game->records.size(), 3u);
    EXPECT_EQ(game->records[0].key, 0);
    EXPECT_EQ(game->records[1].key, 3);
    EXPECT_TRUE(game->records[2].isEndMark());
    // The tolerance is one frame and a little for float error. 16 frames are about 0.267 s, so a
    // gap from about 0.250 to 0.283 s passes.
    EXPECT_NEAR(game->records[1].time - game->records[0].time, 16 * kFrame, 1.01 * kFrame);
    EXPECT_NEAR(game->records[2].time - game->records[1].time, 32 * kFrame, 1.01 * kFrame);

    // Time stopped with the recorder, and a new recording forgets the old one.
    const float end = game->elapsed;
    h.step(0.5f);
    EXPECT_FLOAT_EQ(game->elapsed, end);
    // Starting and stopping with no key between leaves just the end mark, so the two keys of the
    // first recording must have been dropped.
    press(game->recordButton);
    press(game->recordButton);
    ASSERT_EQ(game->records.size(), 1u);
    EXPECT_TRUE(game->records[0].isEndMark());
}

TEST_F(MusicPlayTest, PlaybackSoundsEachKeyAtItsTimeFromThePressAndStopsAtTheEndMark) {
    recordingOf({{0.2f, 1}, {0.5f, 4}, {0.9f, 6}, {1.2f, RecordData::kEndMark}});
    // 60 frames reach past the last key at 0.9 s but not the end mark at 1.2 s, so the checks
    // below see the buttons while playback is still on.
    const std::vector<Note> notes = playBackOver(framesOf(1.0f));
    EXPECT_TRUE(game->playingBack);
    EXPECT_FALSE(game->recordButton->isEnabled());
    EXPECT_EQ(restingOpacity(game->recordButton), GameMusic::kDimmed);
    EXPECT_TRUE(showsFrame(game->playButton, "4_a_3.png"));
    ASSERT_EQ(notes.size(), 3u);
    const int keys[] = {1, 4, 6};
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].file, note(0, keys[i]));
        // Turns the recorded time into a frame number: 0.2 s is frame 12. The window from 11.5 to
        // 13.5 then accepts frame 12 or 13, so a note may come one frame late but not early.
        const float at = game->records[i].time / kFrame;
        EXPECT_GE(notes[i].frame, at - 0.5f) << i;
        EXPECT_LE(notes[i].frame, at + 1.5f) << i;
    }

    // Brings playback to 1.3 s, past the end mark at 1.2 s.
    h.step(0.3f);
    EXPECT_FALSE(game->playingBack) << "the end mark did not stop the playback";
    EXPECT_TRUE(game->recordButton->isEnabled());
    EXPECT_EQ(restingOpacity(game->recordButton), 255);
    EXPECT_TRUE(showsFrame(game->playButton, "4_a_2.png"));
    // The keys the playback pressed stay pressed until the next touch.
    EXPECT_FLOAT_EQ(key(6)->getScale(), GameMusic::kPressedScale);
    h.tap(kAboveTheKeys);
    EXPECT_FLOAT_EQ(key(6)->getScale(), 1.0f);
}

TEST_F(MusicPlayTest, ASecondPressOnPlayDropsTheNotesStillToCome) {
    recordingOf({{0.2f, 1}, {1.0f, 2}, {2.0f, RecordData::kEndMark}});
    // Stops counting at 0.5 s, between the note at 0.2 s and the one at 1.0 s.
    playBackOver(framesOf(0.5f));
    press(game->playButton);
    EXPECT_FALSE(game->playingBack);
    EXPECT_TRUE(showsFrame(game->playButton, "4_a_2.png"));
    // Runs to about 2.5 s, past the second note and the end mark, so a note that was still
    // scheduled would show up in the log.
    h.step(2.0f);
    EXPECT_EQ(notesPlayed(), std::vector<std::string>{note(0, 1)});
    EXPECT_FALSE(game->playingBack);
}

TEST_F(MusicPlayTest, PlayWithoutARecordingOnlySoundsTheButton) {
    press(game->playButton);
    EXPECT_FALSE(game->playingBack);
    EXPECT_TRUE(showsFrame(game->playButton, "4_a_2.png"));
    EXPECT_TRUE(game->recordButton->isEnabled());
    // The single entry is the button's own sound. A note or any other sound would make the count
    // larger.
    ASSERT_EQ(h.audio().entries().size(), 1u);
    EXPECT_EQ(h.audio().entries()[0].file, "sound/game_base_5.mp3");
}

TEST_F(MusicPlayTest, ARecordingStoppedAtOnceStartsAndStopsAtOnce) {
    press(game->recordButton);
    press(game->recordButton);
    ASSERT_EQ(game->records.size(), 1u);
    // The stop comes right after the start, so the end mark lies within two frames of zero. Three
    // frames of playback are therefore enough to reach it.
    EXPECT_LE(game->records[0].time, 2 * kFrame);
    playBackOver(3);
    EXPECT_FALSE(game->playingBack);
    EXPECT_TRUE(game->recordButton->isEnabled());
    EXPECT_TRUE(notesPlayed().empty());
}

TEST_F(MusicPlayTest, AnInstrumentChosenDuringPlaybackSoundsTheNotesStillToCome) {
    MenuItemImage* const* buttons = game->instrumentButtons.data();
    // The selected instrument is disabled but shown at full opacity, while the others can be
    // pressed and are dimmed. This is the reverse of the play and record buttons, which dim when
    // disabled.
    EXPECT_FALSE(buttons[0]->isEnabled());
    EXPECT_EQ(restingOpacity(buttons[0]), 255);
    EXPECT_EQ(restingOpacity(buttons[2]), GameMusic::kDimmed);

    recordingOf({{0.2f, 1}, {0.8f, 2}, {1.0f, RecordData::kEndMark}});
    playBackOver(framesOf(0.5f));
    // Pressed at about 0.5 s, between the two notes. The first was played with instrument 0 and
    // the second must use instrument 2, so the file is chosen when the note sounds and not when
    // playback starts.
    press(buttons[2]);
    h.step(0.7f);
    EXPECT_EQ(notesPlayed(), (std::vector<std::string>{note(0, 1), note(2, 2)}));
    EXPECT_EQ(game->instrument, 2);
    EXPECT_FALSE(buttons[2]->isEnabled());
    EXPECT_EQ(restingOpacity(buttons[2]), 255);
    EXPECT_TRUE(buttons[0]->isEnabled());
    EXPECT_EQ(restingOpacity(buttons[0]), GameMusic::kDimmed);
    // The selected button cannot be pressed again.
    press(buttons[2]);
    EXPECT_TRUE(buttons[0]->isEnabled());
}

TEST_F(MusicPlayTest, TheBeatLoopsAsBackgroundMusicUntilSwitchedOff) {
    press(game->beatButton);
    EXPECT_TRUE(game->beatOn);
    EXPECT_TRUE(showsFrame(game->beatButton, "4_a_3.png"));
    // This refers to an entry inside the recorder's log, so it has to be read before the log is
    // cleared below.
    const auto& started = h.audio().entries().back();
    EXPECT_EQ(started.facility, "music");
    EXPECT_EQ(started.file, game->gamePath + "snd_drum_beat.mp3");
    EXPECT_TRUE(started.loop);

    h.audio().clear();
    press(game->beatButton);
    EXPECT_FALSE(game->beatOn);
    EXPECT_TRUE(showsFrame(game->beatButton, "4_a_4.png"));
    h.step(1.0f);
    bool stopped = false;
    // Goes through the whole second after the switch-off: the music must be stopped and must not
    // be started again.
    for (const auto& entry : h.audio().entries()) {
        if (entry.facility == "music" && entry.op == "stop") stopped = true;
        EXPECT_FALSE(entry.facility == "music" && entry.op == "play") << entry.file;
    }
    EXPECT_TRUE(stopped);
}

// With the sound off the keys still light, dance and change the picture, and the beat still
// starts (it does not ask the sound switch); only the notes and button sounds stay silent.
TEST_F(MusicFixture, WithTheSoundOffTheToyPlaysOnSilently) {
    // Built on MusicFixture itself because the SetUp of MusicPlayTest would start the toy with the
    // sound on.
    start(false);
    h.step(0.2f);
    h.audio().clear();
    h.tap(keyAt(5));
    press(game->beatButton);
    EXPECT_TRUE(notesPlayed().empty());
    EXPECT_EQ(game->character(5)->getTag(), GameMusic::kDancing);
    EXPECT_EQ(game->background->getTexture(),
              TextureCache::getInstance()->getTextureForKey(game->backgroundFile(5)));
    // Without this check the loop would also pass on an empty log, and the beat would not be
    // proven to start.
    ASSERT_FALSE(h.audio().entries().empty());
    for (const auto& entry : h.audio().entries())
        EXPECT_EQ(entry.facility, "music") << entry.file;
}

// The pause panel opening under a finger on a key takes the finger away: the key is let go, so
// the next press on it plays again.
TEST_F(MusicPlayTest, ACancelledTouchLetsGoOfItsKey) {
    h.down(0, keyAt(4));
    ASSERT_EQ(key(4)->getTag(), 0);
    h.director().injectTouchCancelled(0, keyAt(4));
    h.frames(1);
    EXPECT_EQ(key(4)->getTag(), GameMusic::kFree);
    EXPECT_FLOAT_EQ(key(4)->getScale(), 1.0f);
    h.tap(keyAt(4));
    EXPECT_EQ(notesPlayed().size(), 2u);
}

// The pause panel holds the recorder's clock, so a pause is not recorded, and holds the notes a
// playback has still to sound until play resumes.
TEST_F(MusicPlayTest, APauseHoldsTheRecordersClockAndThePlaybacksNotes) {
    h.step(2.0f);  // the back key opens the pause panel from 2 s on
    press(game->recordButton);
    h.tap(keyAt(0));
    h.backKey();
    ASSERT_TRUE(game->isPaused);
    // If the clock ran on during these 3 s, the gap between the two recorded keys would be over 3
    // s and not about 0.5 s.
    h.step(3.0f);
    h.backKey();
    ASSERT_FALSE(game->isPaused);
    h.step(0.5f);
    h.tap(keyAt(3));
    press(game->recordButton);
    ASSERT_EQ(game->records.size(), 3u);
    EXPECT_NEAR(game->records[1].time - game->records[0].time, 0.5f, 0.1f);

    recordingOf({{0.2f, 1}, {1.0f, 2}, {1.5f, RecordData::kEndMark}});
    h.audio().clear();
    playBackOver(framesOf(0.5f));
    h.backKey();
    ASSERT_TRUE(game->isPaused);
    // Longer than what is left of the recording, so without the hold both the note at 1.0 s and
    // the end mark at 1.5 s would have been reached.
    h.step(3.0f);
    EXPECT_EQ(notesPlayed(), std::vector<std::string>{note(0, 1)});
    EXPECT_TRUE(game->playingBack);
    h.backKey();
    // Playback had run 0.5 s before the pause, so this takes it to about 1.1 s, past the second
    // note. The next step takes it to about 1.6 s, past the end mark.
    h.step(0.6f);
    EXPECT_EQ(notesPlayed(), (std::vector<std::string>{note(0, 1), note(0, 2)}));
    h.step(0.5f);
    EXPECT_FALSE(game->playingBack);
}
