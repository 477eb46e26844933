/*
 * Checks the values an animation reports and the cache that holds animations by name. The cache is
 * one shared instance, so the fixture destroys it after each test and the next one starts empty.
 * Ownership is checked through reference counts and the number of live objects, while a log
 * capture shows how often a missing name is reported.
 */
#include "engine/assets/AnimationCache.h"

#include <gtest/gtest.h>

#include "tests/engine/assets/TestFiles.h"

using namespace engine;
using enginetest::LogCapture;

namespace {

std::vector<Ref<SpriteFrame>> frames(int count) {
    // The frames share one texture, and their 4x4 rect lies inside its 8x8 pixels.
    auto texture = Texture2D::createWithPremultiplied(Image::blank(8, 8));
    std::vector<Ref<SpriteFrame>> list;
    for (int i = 0; i < count; ++i)
        list.push_back(SpriteFrame::create(texture, {0, 0, 4, 4}));
    return list;
}

TEST(Animation, KeepsItsFramesDelayAndLoops) {
    auto animation = Animation::create(frames(4), 0.2f, -1);
    EXPECT_EQ(animation->getFrames().size(), 4u);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.2f);
    EXPECT_EQ(animation->getLoops(), -1);
    // Four frames at 0.2 s each make 0.8 s; the endless loop count of -1 does not enter into it.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.8f) << "one loop";
    EXPECT_FALSE(animation->getRestoreOriginalFrame());
    animation->setRestoreOriginalFrame(true);
    EXPECT_TRUE(animation->getRestoreOriginalFrame());
    // Without frames the duration is zero whatever the delay, and leaving out the loop count means
    // one loop.
    EXPECT_EQ(Animation::create({}, 0.1f)->getDuration(), 0.0f);
    EXPECT_EQ(Animation::create({}, 0.1f)->getLoops(), 1);
}

class AnimationCacheTest : public ::testing::Test {
  protected:
    void TearDown() override { AnimationCache::destroyInstance(); }
    static AnimationCache* cache() { return AnimationCache::getInstance(); }
    LogCapture logs;
};

TEST_F(AnimationCacheTest, AddGetReplaceRemove) {
    auto load = Animation::create(frames(4), 0.2f, -1);
    auto star = Animation::create(frames(10), 0.05f);
    cache()->addAnimation(load, "load_anim");
    cache()->addAnimation(star, "effect_anim");
    EXPECT_EQ(cache()->getAnimation("load_anim"), load.get());
    EXPECT_EQ(cache()->getAnimation("effect_anim"), star.get());

    auto other = Animation::create(frames(1), 1);
    // Adding under a name already in use replaces the entry, so the count below is 1 after one
    // removal, not 2.
    cache()->addAnimation(other, "load_anim");
    EXPECT_EQ(cache()->getAnimation("load_anim"), other.get());
    // A null must leave the existing entry alone, not overwrite or clear it.
    cache()->addAnimation(nullptr, "load_anim");
    EXPECT_EQ(cache()->getAnimation("load_anim"), other.get()) << "null is not stored";

    cache()->removeAnimation("load_anim");
    EXPECT_EQ(cache()->animationCount(), 1u);
    cache()->removeAll();
    EXPECT_EQ(cache()->animationCount(), 0u);
    // The one reference left is `star` itself.
    EXPECT_EQ(star->referenceCount(), 1) << "the cache let go";
}

TEST_F(AnimationCacheTest, MissingAnimationIsLoggedOnceAndNull) {
    EXPECT_EQ(cache()->getAnimation("none"), nullptr);
    EXPECT_EQ(cache()->getAnimation("none"), nullptr);
    EXPECT_EQ(logs.count("none"), 1u);
}

TEST_F(AnimationCacheTest, CacheDestroyedWithAnimationsFreesThem) {
    // The baseline is taken before the texture, frames and animation exist. The animation is
    // passed as a temporary, so afterwards the cache alone keeps it alive, and destroying the
    // cache must free the whole chain.
    long before = Object::liveObjects();
    cache()->addAnimation(Animation::create(frames(3), 0.1f), "a");
    EXPECT_GT(Object::liveObjects(), before);
    AnimationCache::destroyInstance();
    EXPECT_EQ(Object::liveObjects(), before);
}

}  // namespace
