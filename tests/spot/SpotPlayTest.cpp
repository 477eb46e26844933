// The game played through touches and time on the generated content: finding differences in
// either picture, misses, the fuse with its warning and explosion, the end of a pair and the
// next one, the wrap after the thirtieth pair, the pause panel and a second finger.

#include <rapidjson/document.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Classes/BlingBling.h"
#include "SpotFixture.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

namespace {

// Looks up by the same path that pictureFile() builds, so a picture counts as cached only under
// the exact name the game gives it.
bool cached(const std::string& file) {
    return TextureCache::getInstance()->getTextureForKey(file) != nullptr;
}

// Counts the layer's direct children only. A sparkle nested deeper, inside a picture for instance,
// would not be counted.
size_t sparklesOn(Node* layer) {
    size_t count = 0;
    for (const Ref<Node>& child : layer->getChildren())
        if (dynamic_cast<BlingBling*>(child.get())) ++count;
    return count;
}

}  // namespace

class SpotPlayTest : public SpotFixture {
  protected:
    // Lets the pair on screen end by time-out and waits until the next one is playable.
    void timeOutAndWaitForTheNext() {
        // The 4.1 s are the three stages added up plus 0.1 s of slack, so the slide-in has ended
        // when the helper returns. A longer stage in the game needs a longer wait here.
        burnDownTo(0);
        h.step(4.1f);  // explosion 1 s, replay wait 2 s, slide-in 1 s
    }
};

TEST_F(SpotPlayTest, TheFirstPairIsReadyAtOnceWithTheDataFilesCirclesFlipped) {
    start();
    EXPECT_TRUE(game->isPlaying);
    EXPECT_TRUE(game->playEnabled);
    EXPECT_EQ(game->leftPicture->getPositionX(), 0) << "no slide-in for the first pair";
    // Two frames of slack, because the fuse may already have burned a little by the time start()
    // returns.
    EXPECT_NEAR(game->remainingTime, GameWrongPic::kFuseSeconds, 2 * test::Harness::kFrame);

    const int number = game->currentNumber();
    EXPECT_EQ(game->leftPicture->getFileName(), game->pictureFile(number, 1));
    EXPECT_EQ(game->rightPicture->getFileName(), game->pictureFile(number, 2));
    // The file's triples, y measured from the top of the 614 points high picture.
    rapidjson::Document file;
    // The test parses the data file itself and compares the raw numbers, so a slip in the game's
    // own reading cannot hide.
    file.Parse(FileUtils::getInstance()->getStringFromFile(game->dataFile(number)).c_str());
    ASSERT_TRUE(file.IsObject() && file["data"].IsArray());
    const auto& data = file["data"];
    // Nine values are three triples, the fewest differences a pair may have here.
    ASSERT_GE(data.Size(), 9u);
    ASSERT_EQ(game->differences.size(), data.Size() / 3);
    for (rapidjson::SizeType i = 0; i < data.Size(); i += 3) {
        // The index i walks over values and not over triples: the triple starting at value 6
        // belongs to difference 2.
        const ItemData& d = *game->differences[i / 3];
        EXPECT_EQ(d.x, data[i].GetFloat());
        // Turns a y counted down from the top into one counted up from the bottom: 100 in the file
        // becomes 514 in the game.
        EXPECT_EQ(d.y, 614 - data[i + 1].GetFloat());
        EXPECT_EQ(d.radius, data[i + 2].GetFloat());
    }
    EXPECT_EQ(game->counter->getString(), std::to_string(data.Size() / 3));

    // Sorts a copy, as the game's own order must stay shuffled. Once sorted, slot n - 1 has to
    // hold n, which proves that no pair from 1 to kPairCount is left out or doubled.
    std::vector<int> sorted = game->pictureNumbers;
    std::sort(sorted.begin(), sorted.end());
    for (int n = 1; n <= GameWrongPic::kPairCount; ++n)
        EXPECT_EQ(sorted[static_cast<size_t>(n - 1)], n);

    // The two steps bracket the narration's delay of one second: silent at 0.9 s, played by 1.1 s.
    h.step(0.9f);
    EXPECT_FALSE(played(inFolder("narr_01.mp3")));
    h.step(0.2f);
    EXPECT_TRUE(played(inFolder("narr_01.mp3")));
    h.step(2.0f);
    EXPECT_TRUE(played(inFolder("snd_tollin_smile.mp3")));
}

struct SideCase {
    const char* name;
    Side side;
    engine::Vec2 offset;  // from the centre, inside the radius
};

class SpotFindTest : public SpotPlayTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(SpotFindTest, ATapInsideACircleFindsItAndMarksBothPictures) {
    start();
    const size_t before = game->differences.size();
    const size_t last = before - 1;
    // Copied before the tap, because the find takes the item out of the list that owns it.
    const float r = game->differences[last]->radius;
    // The offsets are written for a radius of 50 and scaled to the real one. With a radius of 40,
    // an offset of 48 becomes 38.4, still 96 percent of the way to the edge.
    const Vec2 at = onScreen(last, GetParam().side) + GetParam().offset * (r / 50);
    // Forgets the sounds of the start, so that the checks below hear the tap alone.
    h.audio().clear();
    h.tap(at);

    ASSERT_EQ(game->differences.size(), before - 1);
    EXPECT_EQ(game->counter->getString(), std::to_string(before - 1));
    EXPECT_TRUE(played("sound/ui_base_4.mp3"));
    EXPECT_FALSE(played("sound/game_base_6.mp3"));
    // The one new child of each picture is the find's mark. Its position is relative to its own
    // picture, so equal positions mean the same spot on both.
    ASSERT_EQ(game->leftPicture->getChildren().size(), 1u);
    ASSERT_EQ(game->rightPicture->getChildren().size(), 1u);
    EXPECT_EQ(game->leftPicture->getChildren()[0]->getPosition(),
              game->rightPicture->getChildren()[0]->getPosition());
    // One sparkle on the tap's place in each picture: x and x + 512 on the screen.
    Sprite* tapped = GetParam().side == Side::Left ? game->leftPicture : game->rightPicture;
    // Goes from the screen into the tapped picture and out again through both. A tap at x 700 on
    // the right picture is 188 inside it and gives the expected places 188 and 700.
    const Vec2 inPicture = tapped->convertToNodeSpace(at);
    std::vector<Vec2> expected = {game->leftPicture->convertToWorldSpace(inPicture),
                                  game->rightPicture->convertToWorldSpace(inPicture)};
    std::vector<Vec2> sparkles;
    for (const Ref<Node>& child : game->pictureLayer->getChildren())
        if (dynamic_cast<BlingBling*>(child.get()))
            sparkles.push_back(game->pictureLayer->convertToWorldSpace(child->getPosition()));
    // The order in which the layer holds the sparkles does not matter: sorted by x, the left one
    // comes first, as in the expected list.
    std::sort(sparkles.begin(), sparkles.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    EXPECT_EQ(sparkles, expected);
    EXPECT_FLOAT_EQ(expected[1].x - expected[0].x, 512);
    h.step(2.1f);
    EXPECT_EQ(sparklesOn(game->pictureLayer), 0u) << "the sparkles go after 2 s";
    EXPECT_GT(game->remainingTime, 0) << "the fuse burns on";
}

INSTANTIATE_TEST_SUITE_P(Sides, SpotFindTest,
                         ::testing::Values(SideCase{"LeftCentre", Side::Left, {0, 0}},
                                           SideCase{"RightCentre", Side::Right, {0, 0}},
                                           SideCase{"LeftNearTheEdge", Side::Left, {-48, 0}},
                                           SideCase{"RightNearTheEdge", Side::Right, {0, 48}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpotPlayTest, ATapInTwoOverlappingCirclesFindsTheEarlierInFileOrder) {
    start();
    game->differences.clear();
    game->differences.push_back(std::make_unique<ItemData>(200, 300, 60));
    game->differences.push_back(std::make_unique<ItemData>(240, 300, 60));
    // The point is 20 from both centres, well inside both radii of 60, so distance cannot decide
    // and the order in the list has to. The circle at x 200 goes and the one at 240 stays.
    h.tap({220, 300});
    ASSERT_EQ(game->differences.size(), 1u);
    EXPECT_EQ(game->differences[0]->x, 240);
    h.step(kSettle);
    h.tap({512 + 230, 300});  // the same place on the right picture: now the second
    EXPECT_TRUE(game->differences.empty());
}

// The cases 95 and 96 pin the border: a miss at y 95 gives neither sound nor mark, one at 96 gives
// both.
struct MissCase {
    float y;
    bool feedback;
};

class SpotMissTest : public SpotPlayTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(SpotMissTest, AMissShowsTheMarkForASecondOnlyAboveTheBottomStrip) {
    start();
    game->differences.clear();  // nothing to hit anywhere
    const Vec2 at{300, GetParam().y};
    h.audio().clear();
    h.tap(at);
    EXPECT_EQ(played("sound/game_base_6.mp3"), GetParam().feedback);
    if (!GetParam().feedback) {
        // Half a second lies well within the time a mark would show, so an opacity of 0 here means
        // that none came.
        h.step(0.5f);
        EXPECT_EQ(game->missMark->getOpacity(), 0);
        return;
    }
    EXPECT_EQ(game->missMark->getPosition(), at);
    // The mark is moved during the touch itself, but its opacity is checked one frame later, when
    // its action has had a chance to run.
    h.frames(1);
    EXPECT_EQ(game->missMark->getOpacity(), 255);
    // Together with the frame above this stays just under one second, so the mark is still full.
    // The next step goes well past the second.
    h.step(0.95f);
    EXPECT_EQ(game->missMark->getOpacity(), 255);
    h.step(0.3f);
    EXPECT_EQ(game->missMark->getOpacity(), 0);
}

INSTANTIATE_TEST_SUITE_P(Heights, SpotMissTest,
                         ::testing::Values(MissCase{20, false}, MissCase{95, false},
                                           MissCase{96, true}, MissCase{400, true}));

TEST_F(SpotPlayTest, TheFuseAndFlameBurnDownAndTheWarningComesOnceAtTenSeconds) {
    start();
    burnDownTo(60);
    // Half the bar at 60 s left corresponds to a fuse of 120 s. The flame follows the bar's end:
    // 0.5 * 591 + 20 is x 315.5.
    EXPECT_NEAR(game->timerBar->getPercentage(), 50, 0.5);
    EXPECT_NEAR(game->flame->getPositionX(), 0.5f * 591 + 20, 1);
    // Stops a little more than one frame before the limit. The loop then goes on frame by frame
    // until the next frame would reach 10 s, so the checks see the last frame before the warning
    // and the first one with it.
    burnDownTo(10 + test::Harness::kFrame * 1.01f);
    while (game->remainingTime - test::Harness::kFrame > 10)
        h.frames(1);
    EXPECT_FALSE(played(inFolder("snd_time.mp3")));
    // The bomb's tag records whether the warning has been given: kNotWarnedTag before it, 0
    // afterwards.
    EXPECT_EQ(game->bomb->getTag(), GameWrongPic::kNotWarnedTag);
    h.frames(1);
    ASSERT_LE(game->remainingTime, 10);
    EXPECT_EQ(plays(inFolder("snd_time.mp3")), 1) << "at the first frame with 10 s or less";
    EXPECT_EQ(game->bomb->getTag(), 0);
    h.step(0.2f);
    EXPECT_NEAR(game->bomb->getScaleX(), 1.1f, 0.02f) << "the faster, bigger pulse";
    burnDownTo(0.5f);
    EXPECT_EQ(plays(inFolder("snd_time.mp3")), 1) << "once per pair";
}

TEST_F(SpotPlayTest, AtZeroTheBombExplodesAndTheNextPairSlidesIn) {
    start();
    const int first = game->currentNumber();
    // Kept because game->bomb and game->flame belong to the bar on show and change with it. The
    // old pointers are used only until the new bar replaces them.
    Sprite* oldBomb = game->bomb;
    Sprite* oldFlame = game->flame;
    burnDownTo(0);
    EXPECT_FALSE(game->playEnabled);
    EXPECT_FALSE(oldFlame->isVisible());
    EXPECT_TRUE(played(inFolder("snd_bomb.mp3")));
    h.step(0.55f);
    EXPECT_TRUE(played(inFolder("snd_tollin_bomb.mp3")));
    h.step(0.5f);
    // The index moves on as soon as the restart is called, while the new pictures come two seconds
    // later.
    EXPECT_EQ(game->pictureIndex, 1) << "restartWrongPic(false) after 1 s";
    h.step(0.2f);  // the explosion's six frames are over: the remains shake
    EXPECT_FALSE(oldBomb->isVisible());
    EXPECT_TRUE(oldFlame->isVisible());
    EXPECT_EQ(oldFlame->getSpriteFrame(),
              SpriteFrameCache::getInstance()->getSpriteFrameByName("wrong_b_9.png"));

    // This is 3.05 s after the fuse ran out: 1 s of explosion, 2 s of waiting and the first
    // moments of the slide, so both pictures are caught on their way.
    h.step(1.8f);  // 2 s after the restart: the next pair
    EXPECT_TRUE(played(inFolder("snd_replay.mp3")));
    EXPECT_TRUE(played(inFolder("snd_layer.mp3")));
    EXPECT_NE(game->currentNumber(), first);
    EXPECT_LT(game->leftPicture->getPositionX(), 0) << "sliding in from the left";
    EXPECT_GT(game->rightPicture->getPositionX(), 512) << "and from the right";
    EXPECT_FALSE(game->playEnabled);
    EXPECT_EQ(game->bomb, oldBomb) << "the old bar stays until the pictures are in";
    h.step(1.05f);
    EXPECT_EQ(game->leftPicture->getPositionX(), 0);
    EXPECT_EQ(game->rightPicture->getPositionX(), 512);
    EXPECT_TRUE(game->playEnabled);
    EXPECT_TRUE(game->bomb->isVisible()) << "a new bar with a new bomb";
    EXPECT_NEAR(game->remainingTime, GameWrongPic::kFuseSeconds, 0.2f);
    // The finished pair has to leave the texture cache, or each new pair would add two more
    // pictures to memory.
    EXPECT_FALSE(cached(game->pictureFile(first, 1)));
    EXPECT_FALSE(cached(game->pictureFile(first, 2)));
}

TEST_F(SpotPlayTest, FindingTheLastDifferenceStopsTheFuseAndCelebrates) {
    start();
    findAllButOne();
    ASSERT_EQ(game->differences.size(), 1u);
    h.audio().clear();
    h.tap(onScreen(0, Side::Right));
    EXPECT_TRUE(game->differences.empty());
    EXPECT_EQ(game->counter->getString(), "0");
    EXPECT_FALSE(game->playEnabled);
    // A win sets the remaining time to 0 as well, so this value cannot tell it from a time-out.
    // The bar's percentage is kept to show later that the fuse stood still, and the missing bomb
    // sound shows that nothing exploded.
    EXPECT_EQ(game->remainingTime, 0);
    const float fuse = game->timerBar->getPercentage();

    h.step(1.05f);
    // The skeleton is already in the scene but hidden at 1.05 s. It shows by 1.55 s and is gone by
    // 4.55 s.
    auto* skeleton = h.first<SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_FALSE(skeleton->isVisible());
    h.step(0.5f);
    EXPECT_TRUE(skeleton->isVisible());
    EXPECT_TRUE(played(inFolder("snd_success.mp3")));
    EXPECT_TRUE(played(inFolder("snd_good.mp3")));
    h.step(3.0f);
    EXPECT_EQ(h.first<SkeletonAnimation>(), nullptr) << "removed 3 s after it showed";
    EXPECT_EQ(game->timerBar->getPercentage(), fuse);
    EXPECT_FALSE(played(inFolder("snd_bomb.mp3")));
    EXPECT_EQ(game->pictureIndex, 1);
    h.step(0.6f);  // 4 s after the restart
    EXPECT_TRUE(played(inFolder("snd_layer.mp3")));
    // The replay sound belongs to the time-out and must not be heard after a win.
    EXPECT_FALSE(played(inFolder("snd_replay.mp3")));
}

TEST_F(SpotPlayTest, APairWithoutDataShowsZeroAndEndsByTimeOut) {
    start();
    // Changed while the pair at index 0 is on screen, so the bad number is met when the game moves
    // on to index 1.
    game->pictureNumbers[1] = 99;  // no data file, no pictures
    timeOutAndWaitForTheNext();
    ASSERT_EQ(game->currentNumber(), 99);
    EXPECT_TRUE(game->differences.empty());
    EXPECT_EQ(game->counter->getString(), "0");
    h.audio().clear();
    h.tap({256, 300});
    EXPECT_TRUE(played("sound/game_base_6.mp3")) << "every tap misses";
    burnDownTo(0);
    EXPECT_TRUE(played(inFolder("snd_bomb.mp3")));
}

TEST_F(SpotPlayTest, AfterPairThirtyTheSameOrderStartsAgainWithoutSlideAndCachesStayLevel) {
    start();
    const std::vector<int> order = game->pictureNumbers;
    size_t texturesAfterFirst = 0;
    for (int pair = 1; pair <= GameWrongPic::kPairCount + 2; ++pair) {
        // Read before the restart, which moves the index on and with it the current number.
        const int previous = game->currentNumber();
        game->restartWrongPic(false);
        h.step(2.05f);
        // Pair 30 wraps to index 0, and the two rounds after it reach indexes 1 and 2 again.
        ASSERT_EQ(game->pictureIndex, pair % GameWrongPic::kPairCount);
        EXPECT_EQ(game->currentNumber(), order[static_cast<size_t>(pair % 30)]);
        if (game->pictureIndex == 0) {
            EXPECT_EQ(game->leftPicture->getPositionX(), 0) << "no slide-in at index 0";
            EXPECT_TRUE(game->playEnabled) << "the bar comes at once";
        }
        EXPECT_FALSE(cached(game->pictureFile(previous, 1))) << "pair " << pair;
        h.step(1.05f);
        // The baseline is taken at index 2, and the loop ends at pair 32, which is index 2 again.
        // The same pair is on screen both times, so any difference in the count is a texture left
        // behind.
        if (pair == 2) texturesAfterFirst = TextureCache::getInstance()->textureCount();
    }
    EXPECT_EQ(game->pictureNumbers, order);
    EXPECT_EQ(TextureCache::getInstance()->textureCount(), texturesAfterFirst);
}

TEST_F(SpotPlayTest, ThePausePanelStopsTheFuseAndTheGameIgnoresTaps) {
    start();
    h.step(1.0f);
    h.tap({984, 574});
    ASSERT_TRUE(game->isPaused);
    const float left = game->remainingTime;
    h.step(5.0f);
    EXPECT_EQ(game->remainingTime, left);
    // A difference beside the panel, in whichever picture keeps clear of its buttons.
    const size_t before = game->differences.size();
    const Vec2 inLeft = onScreen(0, Side::Left);
    // A difference at x 400 in the left picture is tapped at x 912 in the right one instead. A hit
    // on a panel button would resume or leave the game and spoil the check.
    h.tap(inLeft.x < 340 ? inLeft : onScreen(0, Side::Right));
    EXPECT_EQ(game->differences.size(), before);
    game->menuResumeCallback(game->pauseResumeItem);
    h.step(1.0f);
    EXPECT_LT(game->remainingTime, left);
}

TEST_F(SpotPlayTest, ASecondFingerIsIgnored) {
    start();
    const size_t before = game->differences.size();
    h.down(0, {300, 300});
    // Lets time pass so that the first finger, still down, is what refuses the second touch, and
    // not its coming too soon.
    h.step(kSettle);
    h.down(1, onScreen(0, Side::Left));
    h.up(1, onScreen(0, Side::Left));
    EXPECT_EQ(game->differences.size(), before);
    h.up(0, {300, 300});
    h.step(kSettle);
    // The same spot is found once both fingers are up, which proves that the second finger was
    // refused and had not simply missed.
    h.tap(onScreen(0, Side::Left));
    EXPECT_EQ(game->differences.size(), before - 1);
}
