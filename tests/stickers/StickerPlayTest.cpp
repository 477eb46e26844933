// The sticker board played through touches on the generated content: the sheets, picking a
// sticker off the bar, hovering over its shadow, snapping, flying back and the bar's pulse.

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

#include "Classes/BlingBling.h"
#include "StickerFixture.h"
#include "engine/audio/RecorderAudioBackend.h"

using namespace engine;

namespace {
constexpr float kFrame = test::Harness::kFrame;
}

class StickerPlayTest : public StickerFixture {};

TEST_F(StickerPlayTest, TheFirstSheetIsLaidOutAtOnceWhileTheNarrationWaitsASecond) {
    start();
    EXPECT_TRUE(game->isPlaying);
    EXPECT_TRUE(game->playEnabled);

    std::string order;
    for (const auto& sheet : game->sheets)
        order += sheet->sheetLetter;
    EXPECT_NE(order, "abcdefghijklmnopqrs") << "the sheets are played shuffled";
    std::string sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "abcdefghijklmnopqrs");

    const StickerInfo& info = game->currentSheet();
    ASSERT_EQ(game->barStickers.size(), static_cast<size_t>(info.count));
    EXPECT_NE(game->background->getChildByTag(GameSticker::kBarTag), nullptr);
    for (int j = 0; j < info.count; ++j) {
        EXPECT_EQ(sticker(j)->getPosition(), info.barPositions[j]);
        EXPECT_EQ(sticker(j)->getTag(), 0);
        EXPECT_GT(sticker(j)->getContentSize().width, 0) << "the sticker's frame is missing";
        EXPECT_EQ(shadow(j)->getPosition(), info.targetPositions[j]);
        EXPECT_GT(shadow(j)->getContentSize().width, 0) << "the shadow's frame is missing";
        EXPECT_FALSE(character(j)->isVisible());
        EXPECT_FALSE(character(j)->isEmpty()) << game->skeletonBase(game->sheetIndex, j);
    }
    h.step(0.9f);
    EXPECT_FALSE(played("game3_2_en/narr_01.mp3"));
    h.step(0.2f);
    EXPECT_TRUE(played("game3_2_en/narr_01.mp3"));
}

TEST_F(StickerPlayTest, APickedStickerBecomesItsCharacterUnderTheFingerAndStopsThePulse) {
    start();
    h.step(3.05f);  // inside the first bump of the wave
    ASSERT_GT(sticker(0)->getScale(), 1.0f);
    const Vec2 at = barSpot(1) + Vec2{5, 3};
    h.down(0, at);
    ASSERT_EQ(game->dragged, 1);
    EXPECT_FALSE(sticker(1)->isVisible());
    EXPECT_TRUE(character(1)->isVisible());
    EXPECT_EQ(character(1)->getPosition(), at);
    EXPECT_TRUE(played("game3_2_en/sound/snd_click.mp3"));
    for (int j = 0; j < game->currentSheet().count; ++j) {
        EXPECT_EQ(sticker(j)->getNumberOfRunningActions(), 0u) << j;
        EXPECT_EQ(sticker(j)->getScale(), 1.0f) << j;
    }
    h.move(0, {400, 400});
    EXPECT_EQ(character(1)->getPosition(), Vec2(400, 400));
}

struct MissedTouch {
    const char* name;
    int kind;  // 0 a shadow above the bar, 1 the bar between two stickers, 2 a sticker above y 114
};

void PrintTo(const MissedTouch& m, std::ostream* os) {
    *os << m.name;
}

class StickerMissTest : public StickerFixture, public ::testing::WithParamInterface<MissedTouch> {};

TEST_P(StickerMissTest, PicksNothing) {
    start();
    Vec2 at;
    switch (GetParam().kind) {
        case 0:
            at = target(0);
            break;
        case 1:
            at = (barSpot(0) + barSpot(1)) / 2;
            at.y = 4;
            break;
        default:
            // A sticker lifted just above the bar is out of reach however it is hit.
            sticker(2)->setPosition(barSpot(2).x, 150);
            at = {barSpot(2).x, 115};
            ASSERT_TRUE(sticker(2)->getBoundingBox().containsPoint(at));
            break;
    }
    h.down(0, at);
    EXPECT_EQ(game->dragged, -1);
    for (int j = 0; j < game->currentSheet().count; ++j)
        EXPECT_FALSE(character(j)->isVisible());
    EXPECT_FALSE(played("game3_2_en/sound/snd_click.mp3"));
}

INSTANTIATE_TEST_SUITE_P(Touches, StickerMissTest,
                         ::testing::Values(MissedTouch{"ShadowAboveTheBar", 0},
                                           MissedTouch{"BarBetweenStickers", 1},
                                           MissedTouch{"StickerAboveTheBarTop", 2}));

TEST_F(StickerPlayTest, TheCharacterPulsesOnlyWhileOverItsOwnShadow) {
    start();
    h.down(0, barSpot(0));
    ASSERT_EQ(game->dragged, 0);
    h.move(0, target(1));
    EXPECT_FALSE(game->hovering) << "another sticker's shadow";
    h.move(0, target(0) + Vec2{4, -4});
    EXPECT_TRUE(game->hovering);
    h.step(0.2f);
    const float grown = character(0)->getScale();
    EXPECT_GT(grown, 1.05f);
    h.move(0, {target(0).x, 600});
    EXPECT_FALSE(game->hovering);
    EXPECT_EQ(character(0)->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(character(0)->getScale(), grown, 0.01f) << "it keeps the scale it had";
    h.step(0.3f);
    EXPECT_NEAR(character(0)->getScale(), grown, 0.01f);
}

TEST_F(StickerPlayTest, ADropOnItsShadowSnapsSparklesAndCounts) {
    start();
    h.down(0, barSpot(2));
    h.move(0, target(2));
    h.step(0.1f);  // mid-pulse
    h.up(0, target(2) + Vec2{3, 2});
    EXPECT_EQ(game->dragged, -1);
    EXPECT_EQ(game->placed, 1);
    EXPECT_EQ(sticker(2)->getTag(), GameSticker::kPlacedTag);
    EXPECT_EQ(shadow(2)->getOpacity(), 0);
    EXPECT_EQ(character(2)->getPosition(), target(2));
    EXPECT_EQ(character(2)->getScale(), 1.0f);
    EXPECT_EQ(character(2)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(character(2)->getLocalZOrder(), 2);
    EXPECT_TRUE(character(2)->isVisible());
    EXPECT_TRUE(played("sound/ui_base_4.mp3"));
    EXPECT_EQ(h.findAll<BlingBling>().size(), 1u);
    EXPECT_TRUE(game->playEnabled);
    h.step(2.1f);
    EXPECT_TRUE(h.findAll<BlingBling>().empty()) << "the sparkle goes after 2 s";

    // A placed sticker stays where it is.
    h.down(0, barSpot(2));
    EXPECT_EQ(game->dragged, -1);
}

struct WrongDrop {
    const char* name;
    int kind;  // 0 another sticker's shadow, 1 the open scene, 2 the bar
};

void PrintTo(const WrongDrop& w, std::ostream* os) {
    *os << w.name;
}

class StickerFlyBackTest : public StickerFixture,
                           public ::testing::WithParamInterface<WrongDrop> {};

TEST_P(StickerFlyBackTest, FliesBackInATenthOfASecondAndIgnoresTouchesMeanwhile) {
    start();
    const Vec2 drop = GetParam().kind == 0   ? target(1)
                      : GetParam().kind == 1 ? Vec2{512, 600}
                                             : Vec2{barSpot(3).x, 30};
    h.down(0, barSpot(0));
    h.step(kPastDebounce);  // so that only the flight can refuse the next touch
    h.move(0, drop);
    h.up(0, drop);
    EXPECT_EQ(game->dragged, -1);
    EXPECT_EQ(game->placed, 0);
    EXPECT_FALSE(character(0)->isVisible());
    EXPECT_TRUE(sticker(0)->isVisible());
    EXPECT_FALSE(game->playEnabled);
    EXPECT_NE(sticker(0)->getPosition(), barSpot(0));
    EXPECT_GT(sticker(0)->getLocalZOrder(), 1) << "it flies above the bar";

    h.step(0.03f);
    h.down(0, barSpot(1));
    EXPECT_EQ(game->dragged, -1) << "a touch during the flight";
    h.up(0, barSpot(1));
    EXPECT_NE(sticker(0)->getPosition(), barSpot(0)) << "still flying";

    h.step(0.08f);
    EXPECT_EQ(sticker(0)->getPosition(), barSpot(0));
    EXPECT_EQ(sticker(0)->getLocalZOrder(), 1);
    EXPECT_TRUE(game->playEnabled);
    h.step(GameSticker::kFlyBackSeconds);
    h.down(0, barSpot(0));
    EXPECT_EQ(game->dragged, 0) << "back on the bar it can be picked again";
}

INSTANTIATE_TEST_SUITE_P(Drops, StickerFlyBackTest,
                         ::testing::Values(WrongDrop{"OnAnotherStickersShadow", 0},
                                           WrongDrop{"OnTheOpenScene", 1},
                                           WrongDrop{"OnTheBar", 2}));

// A drop that ends while the character is over its shadow but lands elsewhere used to leave the
// hover mark set, and the next sticker never pulsed over its own shadow.
TEST_F(StickerPlayTest, EveryDragStartsWithoutTheLastOnesHover) {
    start();
    h.down(0, barSpot(0));
    h.move(0, target(0));
    ASSERT_TRUE(game->hovering);
    h.up(0, {512, 600});
    h.step(0.2f);
    h.down(0, barSpot(1));
    ASSERT_EQ(game->dragged, 1);
    h.move(0, target(1));
    EXPECT_TRUE(game->hovering);
    EXPECT_GT(character(1)->getNumberOfRunningActions(), 0u);
}

// After each snap the waiting stickers bump one after the other from the left, numbered among
// themselves: the first waiting one 3 s after the snap, each next one 0.1 s later.
TEST_F(StickerPlayTest, TheWaveIsRenumberedAmongTheWaitingStickers) {
    start();
    const int count = game->currentSheet().count;
    h.down(0, barSpot(1));
    h.move(0, target(1));
    h.up(0, target(1));
    std::vector<int> waiting;
    for (int j = 0; j < count; ++j)
        if (j != 1) waiting.push_back(j);

    h.step(3.0f - kFrame);
    for (size_t wave = 0; wave < waiting.size(); ++wave) {
        h.step(0.1f);  // the peak of bump `wave`
        int biggest = -1;
        float most = 1.0f;
        for (int j = 0; j < count; ++j) {
            if (sticker(j)->getScale() > most + 0.01f) {
                most = sticker(j)->getScale();
                biggest = j;
            }
        }
        EXPECT_EQ(biggest, waiting[wave]) << "bump " << wave;
    }
    EXPECT_EQ(sticker(1)->getNumberOfRunningActions(), 0u) << "the placed sticker rests";
}

TEST_F(StickerPlayTest, ASecondFingerIsIgnored) {
    start();
    // While the first finger rests on the scene, a second one on a sticker picks nothing.
    h.down(0, {512, 400});
    h.step(kPastDebounce);
    h.down(1, barSpot(0));
    EXPECT_EQ(game->dragged, -1);
    h.up(1, barSpot(0));
    h.up(0, {512, 400});
    h.step(kPastDebounce);

    // While the first finger drags a sticker, a second one cannot place another.
    h.down(0, barSpot(0));
    ASSERT_EQ(game->dragged, 0);
    h.step(kPastDebounce);
    h.down(1, barSpot(2));
    h.move(1, target(2));
    h.up(1, target(2));
    EXPECT_EQ(game->dragged, 0);
    EXPECT_EQ(game->placed, 0);
    h.move(0, target(0));
    h.up(0, target(0));
    EXPECT_EQ(game->placed, 1);
    EXPECT_EQ(sticker(2)->getTag(), 0);
}

// A touch the system takes away (the pause panel, say) ends like a lifted finger: the sticker
// does not stay hidden with its character hanging in the scene.
TEST_F(StickerPlayTest, ACancelledDragFliesBack) {
    start();
    h.down(0, barSpot(0));
    ASSERT_EQ(game->dragged, 0);
    h.move(0, {512, 500});
    Touch touch;
    touch.location = {512, 500};
    game->onTouchCancelled(&touch);
    EXPECT_EQ(game->dragged, -1);
    EXPECT_FALSE(character(0)->isVisible());
    EXPECT_TRUE(sticker(0)->isVisible());
    h.step(0.15f);
    EXPECT_EQ(sticker(0)->getPosition(), barSpot(0));
    EXPECT_TRUE(game->playEnabled);
}

// The pause opening under a finger that holds a sticker over its own shadow: nothing is placed,
// no snap sound; the sticker is back on the bar after the pause and can be placed then.
TEST_F(StickerPlayTest, APauseOverItsOwnShadowSendsTheStickerBack) {
    start();
    h.step(2.1f);  // the back key opens the pause panel from 2 s on
    h.down(0, barSpot(0));
    ASSERT_EQ(game->dragged, 0);
    h.move(0, target(0));
    ASSERT_TRUE(game->hovering);
    h.backKey();
    ASSERT_TRUE(game->isPaused);
    h.up(0, target(0));
    EXPECT_EQ(game->placed, 0);
    EXPECT_EQ(game->dragged, -1);
    EXPECT_EQ(sticker(0)->getTag(), 0);
    EXPECT_FALSE(played("sound/ui_base_4.mp3"));
    h.backKey();
    ASSERT_FALSE(game->isPaused);
    h.step(0.2f);
    EXPECT_EQ(sticker(0)->getPosition(), barSpot(0));
    EXPECT_FALSE(character(0)->isVisible());
    place(0);
    EXPECT_EQ(game->placed, 1);
}
