// A full sheet: the characters come alive, the bar fades, the next sheet slides in and takes
// touches only once it has arrived, and the sheet that left takes its pictures, frames and
// skeleton pages out of the caches, sheet after sheet and across the wrap of the list.

#include <string>
#include <vector>

#include "Classes/BlingBling.h"
#include "StickerFixture.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"

using namespace engine;

namespace {
bool cached(const std::string& file) {
    return TextureCache::getInstance()->getTextureForKey(file) != nullptr;
}
}  // namespace

class StickerSheetChangeTest : public StickerFixture {
  protected:
    // The files a sheet loads, by its place in the play order.
    std::vector<std::string> filesOf(int index) const {
        std::vector<std::string> files = {game->sceneFile(index), game->barFile(index),
                                          game->sheetTexture(index)};
        for (int j = 0; j < game->sheet(index).count; ++j)
            files.push_back(game->skeletonBase(index, j) + ".png");
        return files;
    }

    // Completes the sheet on screen and waits until the next one has arrived.
    void completeAndArrive() {
        completeSheet();
        if (HasFatalFailure()) return;
        h.step(1.0f + GameSticker::kCelebrationSeconds + GameSticker::kSlideSeconds + 0.1f);
    }
};

TEST_F(StickerSheetChangeTest, TheFullSheetComesAliveAndTheNextArrivesFiveSecondsLater) {
    start();
    const Ref<Sprite> first = game->background;  // held, to see it leave the scene
    const int count = game->currentSheet().count;
    std::vector<Ref<SkeletonAnimation>> firstCharacters;
    for (int j = 0; j < count; ++j)
        firstCharacters.push_back(character(j));
    completeSheet();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(game->playEnabled);
    EXPECT_EQ(game->sheetIndex, 0) << "nothing changes for a second";
    h.step(1.0f - kPastDebounce + 0.02f);

    EXPECT_EQ(game->sheetIndex, 1);
    for (const Ref<SkeletonAnimation>& each : firstCharacters) {
        Ref<TrackEntry> track = each->getCurrent(0);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->animationName(), "animation");
        EXPECT_TRUE(track->isLoop());
    }
    int largeSparkles = 0;
    for (BlingBling* sparkle : h.findAll<BlingBling>())
        if (sparkle->getContentSize().width > 500) ++largeSparkles;
    EXPECT_EQ(largeSparkles, 1);
    Sprite* next = game->background;
    ASSERT_NE(next, first);
    EXPECT_EQ(next->getPositionX(), 1024);
    EXPECT_EQ(game->barStickers.size(), static_cast<size_t>(game->currentSheet().count));
    EXPECT_EQ(game->placed, 0);

    h.step(0.55f);
    EXPECT_EQ(first->getChildByTag(GameSticker::kBarTag)->getOpacity(), 0) << "the bar faded";
    EXPECT_TRUE(played("game3_2_en/sound/snd_success.mp3"));

    // Sliding: the old sheet moves out as the new one moves in; no touch reaches either.
    h.step(4.0f - 0.55f + 0.5f);
    EXPECT_NEAR(next->getPositionX(), 512, 60);
    EXPECT_NEAR(first->getPositionX(), -512, 60);
    h.down(0, barSpot(0) - Vec2{next->getPositionX(), 0});
    h.down(0, barSpot(0));
    EXPECT_EQ(game->dragged, -1);
    h.up(0, barSpot(0));

    h.step(0.5f + 0.05f);
    EXPECT_EQ(next->getPositionX(), 0);
    EXPECT_TRUE(game->playEnabled);
    EXPECT_EQ(first->getParent(), nullptr) << "the old sheet is gone";
    h.down(0, barSpot(0));
    EXPECT_EQ(game->dragged, 0);
}

TEST_F(StickerSheetChangeTest, ASheetThatLeftTakesItsFilesOutOfTheCaches) {
    start();
    const std::vector<std::string> firstFiles = filesOf(0);
    for (const std::string& file : firstFiles)
        EXPECT_TRUE(cached(file)) << file;
    completeAndArrive();
    ASSERT_FALSE(HasFatalFailure());
    for (const std::string& file : firstFiles)
        EXPECT_FALSE(cached(file)) << file;
    const StickerInfo& left = game->sheet(0);
    for (int j = 0; j < left.count; ++j) {
        const std::string frame =
            std::string(1, left.sheetLetter) + "_sticker_" + left.stickerLetters[j] + ".png";
        EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr) << frame;
    }
    for (const std::string& file : filesOf(1))
        EXPECT_TRUE(cached(file)) << file;
}

// Twenty sheets in a row, across the end of the list: after each arrival the caches hold what
// the game shares between sheets plus the files and frames of the sheet on screen, the same as
// after the first arrival.
TEST_F(StickerSheetChangeTest, TwentySheetsInARowKeepTheCachesAtOneSheet) {
    start();
    size_t sharedTextures = 0, sharedFrames = 0;
    for (int round = 1; round <= 20; ++round) {
        completeAndArrive();
        ASSERT_FALSE(HasFatalFailure()) << "round " << round;
        ASSERT_EQ(game->sheetIndex, round % 19);
        const size_t sheetTextures = filesOf(game->sheetIndex).size();
        const size_t sheetFrames = 2 * static_cast<size_t>(game->currentSheet().count);
        const size_t textures = TextureCache::getInstance()->textureCount();
        const size_t frames = SpriteFrameCache::getInstance()->frameCount();
        if (round == 1) {
            sharedTextures = textures - sheetTextures;
            sharedFrames = frames - sheetFrames;
        }
        EXPECT_EQ(textures, sharedTextures + sheetTextures) << "round " << round;
        EXPECT_EQ(frames, sharedFrames + sheetFrames) << "round " << round;
    }
}
