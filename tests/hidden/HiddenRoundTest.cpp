// The end of a picture and the next one: the ending, the drop-in, when play comes back, the
// cycle through all 25 pictures and what happens to pictures that have nothing to find.

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "HiddenFixture.h"
#include "engine/assets/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SkeletonAnimation.h"

using namespace engine;

// Adds nothing to HiddenFixture; it gives these tests a suite name of their own and a base for the
// broken-data suite further down.
class HiddenRoundTest : public HiddenFixture {};

TEST_F(HiddenRoundTest, TheLastFindEndsThePictureAndTheNextDropsIn) {
    start();
    const Ref<Node> oldLayer(game->pictureLayer);  // held, to see it leave its parent
    const std::string oldPicture = game->pictureSprite->getFileName();
    // Play starts at order index 0, so entry 1 of the shuffled order is the picture the ending has
    // to lead to.
    const int next = game->pictureOrder[1];
    while (game->itemsLeft.size() > 1)
        findFirst();
    // Copied, not referenced: the tap takes this last entry out of itemsLeft, and a reference to
    // its front would dangle.
    const ItemDataH last = game->itemsLeft.front();
    h.audio().clear();
    h.tap({last.x, last.y});
    EXPECT_FALSE(game->playEnabled);

    // The two steps bracket the half second before the ending: nothing at about 0.45 s, curtain
    // and skeleton both there at about 0.55 s. From here the steps add up, so changing one moves
    // every later check.
    h.step(0.45f);
    EXPECT_TRUE(onPictureAt(GameHiddenPic::kCurtainZ).empty());
    h.step(0.1f);  // 0.5 s after the last find: the ending starts
    ASSERT_EQ(onPictureAt(GameHiddenPic::kCurtainZ).size(), 1u);
    auto* curtain = dynamic_cast<LayerColor*>(onPictureAt(GameHiddenPic::kCurtainZ)[0]);
    ASSERT_NE(curtain, nullptr);
    ASSERT_EQ(onPictureAt(GameHiddenPic::kEndingZ).size(), 1u);
    auto* ending = dynamic_cast<SkeletonAnimation*>(onPictureAt(GameHiddenPic::kEndingZ)[0]);
    ASSERT_NE(ending, nullptr);
    EXPECT_FALSE(ending->isEmpty()) << "ed_2 loads";
    EXPECT_FALSE(ending->isVisible());
    ASSERT_NE(ending->getCurrent(0), nullptr);
    EXPECT_EQ(ending->getCurrent(0)->animationName(), "1");
    EXPECT_EQ(ending->getPosition(),
              (Vec2{game->screenSize.width / 2, game->screenSize.height / 2}));
    EXPECT_EQ(game->orderIndex, 1);
    EXPECT_TRUE(cached(game->pictureFile(next))) << "the next picture is decoded under the ending";

    // Brings the ending to about 0.6 s after its start, by which time the curtain has reached its
    // final opacity and the skeleton shows.
    h.step(0.55f);
    EXPECT_EQ(curtain->getOpacity(), 180);
    EXPECT_TRUE(ending->isVisible());
    EXPECT_TRUE(played(game->gamePath + "snd_success.mp3"));
    EXPECT_TRUE(played(game->gamePath + "snd_good.mp3"));
    h.step(3.0f);
    EXPECT_TRUE(onPictureAt(GameHiddenPic::kEndingZ).empty()) << "the skeleton goes after 3 s";

    // 4 s after the ending began the next picture is built on top, high above, and drops in.
    EXPECT_EQ(game->pictureLayer, oldLayer.get());
    EXPECT_FALSE(played(game->gamePath + "snd_layer.mp3"));
    // About 3.6 s of the ending had passed before this step; 0.45 s more crosses the 4 s mark by a
    // few frames, so the new layer is caught while it is still high up.
    h.step(0.45f);
    // Comparing addresses is sound because oldLayer still holds a reference: the old node stays
    // alive and the new layer cannot be given the same address.
    ASSERT_NE(game->pictureLayer, oldLayer.get());
    EXPECT_TRUE(played(game->gamePath + "snd_layer.mp3"));
    EXPECT_EQ(game->pictureSprite->getFileName(), game->pictureFile(next));
    EXPECT_GT(game->pictureLayer->getPositionY(), 0);
    EXPECT_FALSE(cached(oldPicture)) << "the last picture is freed";
    EXPECT_TRUE(cached(game->pictureFile(next)));
    EXPECT_EQ(game->itemsLeft.size(), game->itemLists[next].size());
    EXPECT_EQ(oldLayer->getParent(), game) << "the old picture stays under the drop";

    h.step(1.0f);
    EXPECT_EQ(game->pictureLayer->getPositionY(), 0);
    EXPECT_EQ(oldLayer->getParent(), nullptr) << "and goes once the new one has landed";
    EXPECT_FALSE(game->playEnabled);
    const size_t count = game->itemsLeft.size();
    // A copy of the thing's place, so that the same spot is tapped twice: once too early, when the
    // count must not change, and once when play is back.
    const ItemDataH first = game->itemsLeft.front();
    h.tap({first.x, first.y});
    EXPECT_EQ(game->itemsLeft.size(), count) << "not yet playable 1 s after the drop began";
    h.step(0.95f);
    EXPECT_TRUE(game->playEnabled) << "playable 2 s after the drop began";
    h.tap({first.x, first.y});
    EXPECT_EQ(game->itemsLeft.size(), count - 1);
}

// Twenty-five pictures in the shuffled order, then the first again with every thing back; each
// new picture frees the last one, across the wrap too, so the texture cache stays level.
TEST_F(HiddenRoundTest, TwentyFivePicturesCycleWithEveryThingBack) {
    start();
    const std::vector<int> order = game->pictureOrder;
    std::vector<std::string> shown;
    // The baseline is the count at the second picture, after one complete change of pictures. Each
    // later round must match it exactly, so a single texture left behind per picture fails at
    // round 2.
    size_t texturesAtSecond = 0;
    // With 25 pictures the rounds run from 0 to 26: round 25 shows order[0] again and round 26
    // order[1], so freeing the previous picture is also checked on both sides of the wrap.
    for (int round = 0; round < GameHiddenPic::kPictureCount + 2; ++round) {
        const int picture = order[static_cast<size_t>(round % GameHiddenPic::kPictureCount)];
        ASSERT_EQ(game->currentPicture(), picture) << round;
        EXPECT_EQ(game->pictureSprite->getFileName(), game->pictureFile(picture));
        EXPECT_EQ(game->itemsLeft.size(), game->itemLists[picture].size()) << round;
        EXPECT_EQ(game->itemIcons.size(), game->itemsLeft.size()) << round;
        shown.push_back(game->pictureSprite->getFileName());
        if (round > 0) {
            EXPECT_FALSE(cached(shown[static_cast<size_t>(round - 1)])) << round;
        }
        const size_t textures = TextureCache::getInstance()->textureCount();
        if (round == 1) texturesAtSecond = textures;
        if (round > 1) {
            EXPECT_EQ(textures, texturesAtSecond) << round;
        }
        finishPicture();
        // A fatal assertion inside a helper leaves only that helper. Without this check the loop
        // would go on with a picture that was not finished.
        ASSERT_FALSE(HasFatalFailure());
    }
    // A set drops duplicates, so 25 names left out of the first 25 shown means that none of them
    // came twice.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.begin() + 25).size(), 25u);
    EXPECT_EQ(shown[25], shown[0]);
}

// After the 25th picture the order starts again as it began: its first picture is there at
// once, without the drop, and playable at once.
TEST_F(HiddenRoundTest, TheFirstPictureAfterTheWrapAppearsAtOnceAndIsPlayable) {
    start();
    game->orderIndex = GameHiddenPic::kPictureCount - 1;  // the picture on screen is the last
    while (!game->itemsLeft.empty())
        findFirst();
    h.step(0.5f + 4.0f);
    ASSERT_EQ(game->orderIndex, 0);
    ASSERT_EQ(game->pictureSprite->getFileName(), game->pictureFile(game->pictureOrder[0]));
    EXPECT_EQ(game->pictureLayer->getPositionY(), 0);
    EXPECT_TRUE(game->playEnabled);
    const size_t count = game->itemsLeft.size();
    findFirst();
    EXPECT_EQ(game->itemsLeft.size(), count - 1);
}

TEST_F(HiddenRoundTest, APictureWithNothingToFindIsSkippedWithALogLine) {
    start();
    const int skipped = game->pictureOrder[1];
    // The list is emptied in memory after loading, so the skip is decided when the game moves on
    // to this picture, not when the files are read. The order index then goes from 0 past 1 to 2.
    game->itemLists[skipped].clear();
    finishPicture();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(game->orderIndex, 2);
    EXPECT_EQ(game->currentPicture(), game->pictureOrder[2]);
    EXPECT_FALSE(game->itemsLeft.empty());
    EXPECT_TRUE(h.logContains(game->dataFile(skipped) + " has nothing to find"));
    EXPECT_TRUE(game->playEnabled);
}

TEST_F(HiddenRoundTest, TheLastPictureSkippedWrapsToTheFirst) {
    start();
    // Leaves things only in the picture at order index 0. Finishing it makes the game pass over
    // indexes 1 to 24 in one go and come back to where it began.
    for (int i = 1; i < GameHiddenPic::kPictureCount; ++i)
        game->itemLists[game->pictureOrder[static_cast<size_t>(i)]].clear();
    finishPicture();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(game->orderIndex, 0);
    EXPECT_FALSE(game->itemsLeft.empty());
}

// Data files that are broken in any of the ways a picture loses its things: the game logs the
// file and starts on the next picture.
struct BrokenFile {
    // Becomes the end of the test's name, so it may hold only letters and digits and must differ
    // between cases.
    const char* name;
    const char* text;
    // What the log has to show after the data file's name and a colon.
    const char* problem;
};

// Prepares a folder for damaged data files that take the place of the good ones. Only the first
// picture's file is written there, so the other pictures still load normally.
class HiddenBrokenDataTest : public HiddenRoundTest,
                             public ::testing::WithParamInterface<BrokenFile> {
  protected:
    void SetUp() override {
        dir = h.writableDir() + "override/";
        // An ofstream creates the file but not its folders, so the game's folder has to exist
        // before the test writes into it.
        std::filesystem::create_directories(dir + "game3_3_en");
    }
    std::string dir;
};

TEST_P(HiddenBrokenDataTest, TheFirstPictureWithABrokenFileIsPassedOver) {
    // This first run only serves to learn which picture comes first; the run under test is the
    // second start below.
    start();
    const int first = game->pictureOrder[0];
    const int second = game->pictureOrder[1];
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the game reads it.
    std::ofstream(dir + game->dataFile(first)) << GetParam().text;
    FileUtils::getInstance()->addSearchPath(dir, true);
    // Drops the lines of the good first run, so the problem found below can only come from the
    // second.
    h.clearLog();
    start();  // the same fixed clock gives the same order
    // If the order differed, the damaged file would belong to a picture further on and the checks
    // below would mean nothing.
    ASSERT_EQ(game->pictureOrder[0], first);
    EXPECT_TRUE(h.logContains(game->dataFile(first) + ": " + GetParam().problem));
    EXPECT_TRUE(game->itemLists[first].empty());
    EXPECT_EQ(game->currentPicture(), second);
    EXPECT_TRUE(game->playEnabled);
    EXPECT_EQ(game->pictureLayer->getPositionY(), 0) << "still the first picture shown";
}

// The cases fail at different depths: valid JSON without the right member, JSON cut short, and a
// well-formed triple in which one number is a real.
INSTANTIATE_TEST_SUITE_P(
    Files, HiddenBrokenDataTest,
    ::testing::Values(BrokenFile{"NoData", R"({"items":[1,2,3]})", "no \"data\" array"},
                      BrokenFile{"Unparsable", "{\"data\":[1,2", "not a JSON object"},
                      BrokenFile{"NotAnInteger", R"({"data":[500,300,40.5]})",
                                 "a value that is not an integer"}),
    [](const auto& info) { return std::string(info.param.name); });
