// One puzzle from the end of the scramble to the next theme: the timer's steps, a solved
// picture, a puzzle that runs out of time, the narration, the pause panel and what the caches
// keep over many puzzles.

#include <string>
#include <vector>

#include "SlidingFixture.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

namespace {
// Tile 8 one cell right of its home, the empty cell between: one tap solves it.
constexpr SlidingFixture::Layout kOneMoveLeft{1, 2, 3, 4, 5, 6, 7, 0, 8};
}  // namespace

class SlidingRoundTest : public SlidingFixture {
  protected:
    bool loopingAlarm() {
        for (const auto& entry : h.audio().entries())
            if (entry.op == "play" && entry.file == path("snd_alarm.mp3") && entry.loop)
                return true;
        return false;
    }
    bool stopped(int id) {
        for (const auto& entry : h.audio().entries())
            if (entry.op == "stop" && entry.id == id) return true;
        return false;
    }
    LayerColor* blackFade() const {
        for (const Ref<Node>& child : game->getChildren())
            if (child->getLocalZOrder() == 10)
                if (auto* layer = dynamic_cast<LayerColor*>(child.get())) return layer;
        return nullptr;
    }
    void solveWithOneTap() {
        arrange(kOneMoveLeft);
        h.tap(onScreen(2, 2));
    }
};

TEST_F(SlidingRoundTest, TheTimerWarnsAtHalfTimeRingsAtNinetyPercentAndEndsThePuzzle) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    EXPECT_EQ(animationOf(game->characterSkeleton), "1");
    EXPECT_NEAR(game->timerBar->getPercentage(), 100, 0.5f);

    h.step(60.2f);
    EXPECT_EQ(playCount(path("snd_time.mp3")), 1);
    EXPECT_EQ(animationOf(game->characterSkeleton), "2");
    EXPECT_NEAR(game->timerBar->getPercentage(), 58, 0.5f);
    // The bar empties from the right: its left end stays, the right end has gone.
    const Rect shown = game->timerBar->visibleRect();
    const float barWidth = game->timerBar->getSprite()->getContentSize().width;
    EXPECT_FLOAT_EQ(shown.minX(), 0);
    EXPECT_NEAR(shown.size.width, barWidth * 0.58f, barWidth * 0.01f);
    EXPECT_FALSE(loopingAlarm());

    h.step(48.0f);
    EXPECT_TRUE(loopingAlarm());
    EXPECT_GE(game->alarmSoundId, 0);
    const int alarm = game->alarmSoundId;
    EXPECT_NEAR(game->timerBar->getPercentage(), 22.4f, 0.5f);
    EXPECT_TRUE(game->playEnabled);
    h.step(0.5f);  // the clock hops up and back within its second
    EXPECT_GT(game->clockIcon->getPositionY(), game->winSize.height - 542);

    h.step(11.6f);
    EXPECT_FALSE(game->playEnabled);
    EXPECT_TRUE(stopped(alarm));
    EXPECT_EQ(game->alarmSoundId, AudioEngine::kInvalidId);
    EXPECT_EQ(animationOf(game->characterSkeleton), "4");
    EXPECT_EQ(playCount(path("snd_tollin_fail.mp3")), 1);
    EXPECT_EQ(game->clockIcon->getPosition(), Vec2(98, game->winSize.height - 542));
    EXPECT_EQ(game->clockIcon->getRotation(), 0);
}

TEST_F(SlidingRoundTest, WithTheSoundOffNothingPlaysAndTheAlarmHasNoId) {
    start();
    Util::getInstance()->isBackSound = false;
    ASSERT_TRUE(waitForPlay());
    h.step(110.0f);
    EXPECT_EQ(game->alarmSoundId, AudioEngine::kInvalidId);
    h.step(11.0f);
    EXPECT_FALSE(game->playEnabled);
    for (const auto& entry : h.audio().entries())
        EXPECT_FALSE(entry.op == "play" && entry.file.starts_with(game->gamePath)) << entry.file;
}

TEST_F(SlidingRoundTest, WhenTheTimeIsUpTheScreenFadesToBlackIntoTheNextTheme) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    const Ref<Node> old = game->background;  // kept alive to look at it after it goes
    const std::string firstTheme = game->themes[0];
    h.step(120.1f);
    ASSERT_FALSE(game->playEnabled);
    h.step(3.0f);
    EXPECT_EQ(playCount(path("snd_replay.mp3")), 1);
    LayerColor* black = blackFade();
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(game->themeIndex, 1);
    for (int frame = 0; frame < 90 && game->background == old.get(); ++frame)
        h.frames(1);
    EXPECT_NE(game->background, old.get());
    EXPECT_GE(black->getOpacity(), 250) << "the new puzzle is built while the screen is black";
    EXPECT_EQ(game->pieces.size(), 8u);
    h.step(1.1f);
    EXPECT_EQ(blackFade(), nullptr);
    ASSERT_TRUE(waitForPlay());
    EXPECT_EQ(animationOf(game->characterSkeleton), "1");
    EXPECT_NEAR(game->timerBar->getPercentage(), 100, 0.5f);
}

// A finger holding a tile halfway to the empty cell when the time runs out: the tile goes back
// to its cell for the sad kitten and the fade, and the finger's lift moves nothing.
TEST_F(SlidingRoundTest, ATileHeldWhenTheTimeRunsOutGoesBackToItsCell) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    arrange(kOneMoveLeft);
    h.step(119.5f);
    const Vec2 from = onScreen(2, 2);
    h.down(0, from);
    h.move(0, from - Vec2{game->cellSize.width / 2, 0});
    ASSERT_TRUE(game->dragging);
    ASSERT_NE(game->pieces[7]->getPosition(), game->getPiecePosition(2, 2));
    h.step(0.6f);
    ASSERT_FALSE(game->playEnabled) << "the time is up";
    expectConsistentBoard();
    EXPECT_EQ(game->emptyRow * 3 + game->emptyCol, 7);
    EXPECT_EQ(game->pieces[7]->col, 2);
    h.up(0, from - Vec2{game->cellSize.width / 2, 0});
    h.step(1.0f);
    expectConsistentBoard();
    EXPECT_EQ(game->pieces[7]->col, 2);
}

TEST_F(SlidingRoundTest, ASolvedPictureFadesTheBoardComesAliveAndMakesWayForTheNextTheme) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    h.step(108.5f);  // the alarm rings: solving stops it
    const int alarm = game->alarmSoundId;
    ASSERT_GE(alarm, 0);
    const Ref<Node> old = game->background;  // kept alive to look at it after it goes
    solveWithOneTap();
    EXPECT_FALSE(game->playEnabled);
    EXPECT_EQ(game->correctCount, 8);
    EXPECT_TRUE(stopped(alarm));
    EXPECT_EQ(animationOf(game->characterSkeleton), "3");
    EXPECT_EQ(playCount(path("snd_tollin_success.mp3")), 1);
    EXPECT_EQ(game->clockIcon->getNumberOfRunningActions(), 0u) << "the clock stops";
    EXPECT_EQ(game->clockIcon->getPosition(), Vec2(98, game->winSize.height - 542));
    const float percentage = game->timerBar->getPercentage();
    h.step(0.6f);
    EXPECT_EQ(playCount(path("snd_success.mp3")), 1);
    EXPECT_EQ(game->timerBar->getPercentage(), percentage) << "the timer stops";
    h.step(0.3f);
    ASSERT_NE(old->getChildByTag(GameSlidingPuzzle::kBoardTag), nullptr);
    EXPECT_LT(old->getChildByTag(GameSlidingPuzzle::kBoardTag)->getOpacity(), 40);
    for (const auto& tile : game->pieces)
        EXPECT_LT(tile->getChildByTag(GameSlidingPuzzle::kNumberTag)->getOpacity(), 40);
    h.step(0.2f);
    EXPECT_EQ(old->getChildByTag(GameSlidingPuzzle::kBoardTag), nullptr);
    for (const auto& tile : game->pieces)
        EXPECT_EQ(tile->getParent(), nullptr) << "tiles leave the living picture";
    EXPECT_EQ(animationOf(game->pictureSkeleton), "1");
    h.step(10.0f);  // far past the rest of the old timer: it never ends this puzzle
    EXPECT_EQ(playCount(path("snd_tollin_fail.mp3")), 0);

    // 3 s after the picture came alive the next theme is built; the old one fades above it.
    EXPECT_NE(game->background, old.get());
    EXPECT_EQ(game->themeIndex, 1);
    EXPECT_EQ(blackFade(), nullptr);
}

TEST_F(SlidingRoundTest, TheOldPuzzleFadesAboveTheNewOneAndThenGoes) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    const Ref<Node> old = game->background;  // kept alive to look at it after it goes
    solveWithOneTap();
    h.step(4.0f);  // steps 5, 6 and 7
    ASSERT_NE(game->background, old.get());
    EXPECT_GT(old->getLocalZOrder(), game->background->getLocalZOrder());
    h.step(0.5f);
    EXPECT_LT(old->getOpacity(), 255);
    h.step(0.6f);
    EXPECT_EQ(old->getParent(), nullptr) << "removed once faded";
}

// A solve: 1 s of fading, 3 s of the living picture, then the next theme, whose scramble
// waits 2 s (the first theme's waits 1 s).
TEST_F(SlidingRoundTest, TheNextThemeComesFourSecondsAfterASolveAndScramblesTwoSecondsLater) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    Node* old = game->background;
    solveWithOneTap();
    int frames = 0;
    while (game->background == old && frames < 600) {
        h.frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, (1.0f + 3.0f) * 60, 1);
    frames = 0;
    while (game->emptyRow == 2 && game->emptyCol == 2 && frames < 600) {
        h.frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 2.0f * 60, 1) << "the first scramble move";
}

TEST_F(SlidingRoundTest, TheNarrationPlaysOnceASecondAfterTheFirstScramble) {
    start();
    ASSERT_TRUE(waitForPlay());
    EXPECT_EQ(playCount(path("snd_tollin_smile.mp3")), 1);
    EXPECT_EQ(playCount(path("narr_01.mp3")), 0);
    h.step(1.05f);
    EXPECT_EQ(playCount(path("narr_01.mp3")), 1);
    EXPECT_FALSE(game->firstStart);
    solveWithOneTap();
    h.step(4.1f);
    ASSERT_TRUE(waitForPlay());
    h.step(2.0f);
    EXPECT_EQ(playCount(path("narr_01.mp3")), 1);
    EXPECT_EQ(playCount(path("snd_tollin_smile.mp3")), 1);
}

TEST_F(SlidingRoundTest, ThePausePanelFreezesTheTimerAndTheAlarm) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    h.step(109.0f);
    ASSERT_GE(game->alarmSoundId, 0);
    game->menuStopCallback(nullptr);
    const float percentage = game->timerBar->getPercentage();
    h.step(20.0f);
    EXPECT_EQ(game->timerBar->getPercentage(), percentage);
    EXPECT_TRUE(game->playEnabled) << "the time did not run out under the panel";
    bool alarmPaused = false;
    for (const auto& entry : h.audio().entries())
        alarmPaused |= entry.op == "pauseAll" && entry.facility == "engine";
    EXPECT_TRUE(alarmPaused);
    game->menuResumeCallback(game->pauseResumeItem);
    h.step(11.5f);
    EXPECT_FALSE(game->playEnabled);
}

// Every new puzzle frees the last one's full picture, background and skeleton page by name,
// also when the theme list wraps round, so the caches stay at the level of the first puzzles.
TEST_F(SlidingRoundTest, ManyPuzzlesInARowKeepTheCachesLevel) {
    start();
    TextureCache* textures = TextureCache::getInstance();
    size_t level = 0, frames = 0;
    for (int puzzle = 0; puzzle < 24; ++puzzle) {
        ASSERT_TRUE(waitForPlay()) << puzzle;
        h.step(kSettle);
        if (puzzle == 2) {
            level = textures->textureCount();
            frames = SpriteFrameCache::getInstance()->frameCount();
        }
        if (puzzle > 2) {
            EXPECT_LE(textures->textureCount(), level) << puzzle;
            EXPECT_EQ(SpriteFrameCache::getInstance()->frameCount(), frames) << puzzle;
        }
        EXPECT_EQ(game->themeIndex, puzzle % 19);
        solveWithOneTap();
        h.step(4.1f);
    }
}
