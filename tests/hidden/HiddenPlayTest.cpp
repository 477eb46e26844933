// The hidden-picture game played through touches on the generated content: the first picture,
// the icon bar, finds, misses and the touches it ignores.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "Classes/BlingBling.h"
#include "HiddenFixture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

class HiddenPlayTest : public HiddenFixture {
  protected:
    // Found marks on the picture's layer: sprites showing the frame "hidden_c_1.png".
    std::vector<Sprite*> foundMarks() const {
        // Kept in the order of the layer's children. After one find, index 0 is read as the mark
        // on the thing and index 1 as the mark on its icon.
        std::vector<Sprite*> marks;
        for (const auto& child : game->pictureLayer->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child.get());
            if (sprite && sprite->getFrameName() == "hidden_c_1.png") marks.push_back(sprite);
        }
        return marks;
    }
    // Looks through all the recorder has logged since it was last cleared, so a test clears it
    // just before the touch it asks about. Entries with an op other than "play" do not count.
    bool anySound() {
        for (const auto& entry : h.audio().entries())
            if (entry.op == "play") return true;
        return false;
    }
};

TEST_F(HiddenPlayTest, TheFirstPictureIsPlayableAtOnceWithAllItsThingsAndIcons) {
    start();
    EXPECT_TRUE(game->isPlaying);
    EXPECT_TRUE(game->playEnabled);
    EXPECT_EQ(game->orderIndex, 0);
    EXPECT_EQ(game->pictureLayer->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(game->pictureSprite->getFileName(), game->pictureFile(game->pictureOrder[0]));
    const auto& loaded = game->itemLists[game->currentPicture()];
    ASSERT_GE(loaded.size(), 3u);
    EXPECT_EQ(game->itemsLeft.size(), loaded.size());
    ASSERT_EQ(game->itemIcons.size(), loaded.size());
    // Picture numbers in frame names count from 0 and things from 1: on picture 4 the icon at k =
    // 0 shows "hidden_4_1.png".
    for (size_t k = 0; k < game->itemIcons.size(); ++k) {
        const std::string frame = "hidden_" + std::to_string(game->currentPicture()) + "_" +
                                  std::to_string(k + 1) + ".png";
        EXPECT_EQ(game->itemIcons[k]->getFrameName(), frame);
    }
    EXPECT_EQ(game->missMark->getOpacity(), 0);
    EXPECT_EQ(game->missMark->getLocalZOrder(), GameHiddenPic::kMissMarkZ);

    // The two steps bracket the narration: still silent 0.9 s after the start, heard by 1.1 s.
    h.step(0.9f);
    EXPECT_FALSE(played(game->gamePath + "narr_01.mp3"));
    h.step(0.2f);
    EXPECT_TRUE(played(game->gamePath + "narr_01.mp3"));
}

TEST_F(HiddenPlayTest, EveryDataFileIsReadOnceIntoAShuffledOrder) {
    start();
    // A sorted copy equal to 0, 1, 2 and so on up to kPictureCount - 1 proves that no picture is
    // missing from the order or in it twice.
    std::vector<int> sorted = game->pictureOrder;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(GameHiddenPic::kPictureCount);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all);
    // The harness fixes the clock that seeds rand, so the shuffle is the same on each run and this
    // cannot fail now and then by chance.
    EXPECT_NE(game->pictureOrder, all) << "the pictures come shuffled";
    for (int n = 0; n < GameHiddenPic::kPictureCount; ++n) {
        EXPECT_GE(game->itemLists[n].size(), 3u) << n;
        EXPECT_LE(game->itemLists[n].size(), 7u) << n;
    }
    EXPECT_FALSE(h.logContains("GameHiddenPic:")) << "the generated files are all sound";
}

TEST_F(HiddenPlayTest, IconsSpreadWithEqualGapsAlongTheBar) {
    start();
    for (int pictures = 0; pictures < 3; ++pictures) {
        const auto& icons = game->itemIcons;
        ASSERT_FALSE(icons.empty());
        float widths = 0;
        for (const auto& icon : icons)
            widths += icon->getContentSize().width;
        // n icons leave n + 1 equal gaps, counting both ends. On a bar 1280 wide, four icons of
        // 100 give (1280 - 400) / 5 = 176, so their left edges are at 176, 452, 728 and 1004, and
        // the last gap ends at 1280.
        const float gap = (game->screenSize.width - widths) / static_cast<float>(icons.size() + 1);
        float x = gap;
        for (const auto& icon : icons) {
            EXPECT_NEAR(icon->getPositionX(), x, 0.01f);
            EXPECT_EQ(icon->getPositionY(), GameHiddenPic::kIconY);
            // Anchored at the left middle, so the x compared above is the icon's left edge and not
            // its centre.
            EXPECT_EQ(icon->getAnchorPoint(), (Vec2{0, 0.5f}));
            x += icon->getContentSize().width + gap;
        }
        EXPECT_NEAR(x, game->screenSize.width, 0.05f) << "the last gap ends at the edge";
        finishPicture();
        // An ASSERT that fails inside finishPicture returns only from the helper, so the test has
        // to stop itself here.
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST_F(HiddenPlayTest, AFindSoundsSparklesAndMarksTheThingAndItsIcon) {
    start();
    const ItemDataH item = game->itemsLeft.front();
    // The find drops this icon from itemIcons, but the layer keeps it as a child, so the plain
    // pointer can still be used after the tap.
    Sprite* icon = game->itemIcons.front().get();
    const size_t count = game->itemsLeft.size();
    h.audio().clear();
    // Off the centre by 3 and 2, about 3.6 points, so that the checks below can tell a mark placed
    // on the thing's centre from one placed under the finger.
    h.tap({item.x + 3, item.y - 2});

    EXPECT_TRUE(played("sound/ui_base_4.mp3"));
    EXPECT_FALSE(played("sound/game_base_6.mp3"));
    EXPECT_EQ(game->itemsLeft.size(), count - 1);
    EXPECT_EQ(game->itemIcons.size(), count - 1);
    EXPECT_EQ(icon->getParent(), game->pictureLayer) << "a found icon stays on the bar";

    const std::vector<Sprite*> marks = foundMarks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]->getPosition(), (Vec2{item.x, item.y}));
    EXPECT_EQ(marks[0]->getOpacity(), 255);
    // The icon's position is its left middle, so half its width leads to the centre: an icon at x
    // = 176 that is 100 wide has its mark at 226.
    const Vec2 iconCentre{icon->getPositionX() + icon->getContentSize().width / 2,
                          icon->getPositionY()};
    EXPECT_EQ(marks[1]->getPosition(), iconCentre);
    EXPECT_LT(marks[1]->getOpacity(), 255) << "the icon's mark fades in";
    h.step(0.5f);
    EXPECT_EQ(marks[1]->getOpacity(), 255);

    const std::vector<Node*> sparkles = onPictureAt(GameHiddenPic::kSparkleZ);
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_NE(dynamic_cast<BlingBling*>(sparkles[0]), nullptr);
    EXPECT_EQ(sparkles[0]->getPosition(), (Vec2{item.x, item.y}));
    EXPECT_EQ(sparkles[0]->getContentSize(), (Size{70, 70}));
    // The tap's two frames, the 0.5 s above and this 1.4 s make about 1.93 s, just short of the
    // sparkle's 2 s. The next 0.2 s goes past it.
    h.step(1.4f);
    EXPECT_EQ(onPictureAt(GameHiddenPic::kSparkleZ).size(), 1u);
    h.step(0.2f);
    EXPECT_TRUE(onPictureAt(GameHiddenPic::kSparkleZ).empty()) << "the sparkle goes after 2 s";

    // The same spot again finds nothing: the thing has left the list.
    h.audio().clear();
    h.tap({item.x, item.y});
    EXPECT_EQ(game->itemsLeft.size(), count - 1);
    EXPECT_TRUE(played("sound/game_base_6.mp3"));
}

TEST_F(HiddenPlayTest, ATouchExactlyAtTheRadiusDoesNotFind) {
    start();
    replaceItems({{400, 300, 50}, {800, 300, 40}});
    // Each point lies exactly one radius from a centre: 50 to the right, 50 below, 50 on the slant
    // (30 and 40 as the short sides), and 40 to the left of the second thing. A find therefore
    // needs a distance smaller than the radius, as the 49 of the last tap is.
    for (Vec2 at : {Vec2{450, 300}, Vec2{400, 250}, Vec2{430, 340}, Vec2{760, 300}}) {
        h.tap(at);
        // Without this wait the debounce would swallow the following touches, and the count would
        // stay at 2 for the wrong reason.
        h.step(kSettle);
        EXPECT_EQ(game->itemsLeft.size(), 2u) << at.x << "," << at.y;
    }
    h.tap({449, 300});
    EXPECT_EQ(game->itemsLeft.size(), 1u);
}

TEST_F(HiddenPlayTest, OverlappingThingsFindOnlyTheFirstInDataOrder) {
    start();
    // The tap at 450 is 50 from the outer centres and 0 from the middle one, all within 60. The
    // thing at 400 goes first although the middle one is nearer, so data order decides and not
    // distance.
    replaceItems({{400, 300, 60}, {450, 300, 60}, {500, 300, 60}});
    Sprite* secondIcon = game->itemIcons[1].get();
    h.tap({450, 300});  // inside all three
    ASSERT_EQ(game->itemsLeft.size(), 2u);
    EXPECT_EQ(game->itemsLeft[0].x, 450);
    EXPECT_EQ(game->itemsLeft[1].x, 500);
    EXPECT_EQ(game->itemIcons.front().get(), secondIcon) << "the first icon left with its thing";
    h.step(kSettle);
    h.tap({450, 300});
    ASSERT_EQ(game->itemsLeft.size(), 1u);
    EXPECT_EQ(game->itemsLeft[0].x, 500);
}

TEST_F(HiddenPlayTest, AMissAboveTheBarShowsTheMarkForASecond) {
    start();
    // Own things far to the right, at least 600 from both taps, since a generated thing could lie
    // under a tapped point and turn the miss into a find.
    replaceItems({{900, 500, 40}, {900, 300, 40}, {900, 150, 40}});
    h.audio().clear();
    h.tap({200, 400});
    EXPECT_TRUE(played("sound/game_base_6.mp3"));
    EXPECT_EQ(game->missMark->getPosition(), (Vec2{200, 400}));
    EXPECT_EQ(game->missMark->getOpacity(), 255);
    h.step(0.9f);
    EXPECT_EQ(game->missMark->getOpacity(), 255);

    // A second miss moves the mark and starts its second again.
    h.tap({300, GameHiddenPic::kBarHeight});
    EXPECT_EQ(game->missMark->getPosition(), (Vec2{300, GameHiddenPic::kBarHeight}));
    // About 0.98 s after the second miss but 1.9 s after the first: had the first miss's second
    // kept running, the mark would be gone by now. The 0.3 s that follows ends the new one.
    h.step(0.95f);
    EXPECT_EQ(game->missMark->getOpacity(), 255);
    h.step(0.3f);
    EXPECT_EQ(game->missMark->getOpacity(), 0);
}

TEST_F(HiddenPlayTest, ATouchOnTheBarThatFindsNothingOnlyShowsTheEffect) {
    start();
    // The bar ends just below kBarHeight: half a point under it is still bar and makes no sound,
    // while a miss at exactly kBarHeight shows the mark in the test before.
    for (Vec2 at : {Vec2{200, 57}, Vec2{600, 0}, Vec2{1000, GameHiddenPic::kBarHeight - 0.5f}}) {
        const int effects = touchEffects();
        h.audio().clear();
        h.tap(at);
        EXPECT_EQ(touchEffects(), effects + 1) << at.x << "," << at.y;
        EXPECT_FALSE(anySound());
        EXPECT_EQ(game->missMark->getOpacity(), 0);
        h.step(kSettle);
    }
}

// One reason for a touch to be refused. Each row spoils a single condition and keeps the others
// good, so a failure names the check that broke.
struct IgnoredCase {
    const char* name;
    int touchId;
    float secondsAfterLastTouch;
    bool playEnabled;
};

class HiddenIgnoredTouchTest : public HiddenPlayTest,
                               public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(HiddenIgnoredTouchTest, FindsNothingAndShowsNothing) {
    start();
    const ItemDataH item = game->itemsLeft.front();
    const size_t count = game->itemsLeft.size();
    // An earlier touch on the bar starts the debounce; for a second finger it stays down.
    h.down(0, {5, 5});
    if (GetParam().touchId == 0) h.up(0, {5, 5});
    h.step(GetParam().secondsAfterLastTouch);
    // Set only after the earlier touch, so that touch meets the same game in each case.
    game->playEnabled = GetParam().playEnabled;
    // Counted after the earlier touch, because a touch on the bar shows an effect of its own.
    const int effects = touchEffects();
    h.audio().clear();
    // Sent as down and up because tap always uses id 0.
    h.down(GetParam().touchId, {item.x, item.y});
    h.up(GetParam().touchId, {item.x, item.y});
    EXPECT_EQ(game->itemsLeft.size(), count);
    EXPECT_EQ(touchEffects(), effects);
    EXPECT_FALSE(anySound());
}

// The lambda makes each row's name part of the test's name, so names may hold only letters, digits
// and underscores and must differ.
INSTANTIATE_TEST_SUITE_P(Touches, HiddenIgnoredTouchTest,
                         ::testing::Values(IgnoredCase{"SecondFinger", 1, 0.2f, true},
                                           IgnoredCase{"WithinTheDebounce", 0, 0.03f, true},
                                           IgnoredCase{"WhilePlayIsOff", 0, 0.2f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HiddenPlayTest, TouchesWaitWhileThePausePanelIsOpen) {
    start();
    const ItemDataH item = game->itemsLeft.front();
    const size_t count = game->itemsLeft.size();
    game->menuStopCallback(nullptr);
    // Stops the test if the pause did not take, before a null touch is handed to a running game.
    ASSERT_TRUE(game->isPaused);
    EXPECT_FALSE(game->onTouchBegan(nullptr)) << "refused before the touch is even looked at";
    game->menuResumeCallback(game->pauseResumeItem);
    h.step(kSettle);
    // The same thing can be found after resuming, so the refusal came from the pause and did not
    // outlast it.
    h.tap({item.x, item.y});
    EXPECT_EQ(game->itemsLeft.size(), count - 1);
}
