// Frame animations: frame changes at their cumulative times, loops, forever, restoring the
// original frame.

#include "ActionTestFixture.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"

namespace engine::test {
namespace {

// Plays four-frame animations on a sprite and checks which frame it shows after chosen steps.
// SetUp gives the sprite a separate original frame, so a test can tell "not started" or "restored"
// from any animation frame. shown() compares frame pointers, not contents, which works because the
// animations are built from the very objects held in frames_.
class AnimateTest : public ActionTest {
  protected:
    void SetUp() override {
        ActionTest::SetUp();
        for (int i = 0; i < 4; ++i)
            frames_.push_back(SpriteFrame::create(nullptr, {i * 10.f, 0, 10, 10}));
        original_ = SpriteFrame::create(nullptr, {0, 0, 99, 99});
        sprite_ = Sprite::createWithSpriteFrame(original_);
    }
    void TearDown() override {
        // Released before the base class resets the director; as a member the sprite would
        // otherwise live on until the fixture is destroyed.
        sprite_ = nullptr;
        ActionTest::TearDown();
    }
    // Index of the frame the sprite shows: 0..3, 9 for the original, -1 for anything else.
    int shown() const {
        SpriteFrame* frame = sprite_->getSpriteFrame();
        if (frame == original_.get()) return 9;
        for (size_t i = 0; i < frames_.size(); ++i) {
            if (frames_[i].get() == frame) return static_cast<int>(i);
        }
        return -1;
    }
    // The delay is per frame, so with four frames a delay of 0.2 makes a loop of 0.8 s. A negative
    // loop count means endless play.
    Ref<Animation> animation(float delay, int loops, bool restore = false) {
        auto a = Animation::create(frames_, delay, loops);
        a->setRestoreOriginalFrame(restore);
        return a;
    }

    std::vector<Ref<SpriteFrame>> frames_;
    Ref<SpriteFrame> original_;
    Ref<Sprite> sprite_;
};

TEST_F(AnimateTest, EachFrameShowsFromItsCumulativeTime) {
    auto animate = Animate::create(animation(0.2f, 1));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    run(*sprite_, animate);
    // frame stepped (1/60 s each) -> frame shown after it
    const std::pair<int, int> expected[] = {{1, 0},  {11, 0}, {12, 1}, {23, 1},
                                            {24, 2}, {35, 2}, {36, 3}, {48, 3}};
    // Counts the frames already stepped, so each round advances only the difference: 1, 10, 1, 11
    // and so on, 48 in all, which is the full 0.8 s. The pairs sit on either side of each change,
    // as 0.2 s is 12 frames.
    int frame = 0;
    for (auto [at, index] : expected) {
        frames(at - frame);
        frame = at;
        EXPECT_EQ(shown(), index) << "after frame " << at;
    }
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LoopsStartOverAndEndOnTheLastFrame) {
    run(*sprite_, Animate::create(animation(0.1f, 3)));
    // One loop lasts 0.4 s. The steps reach 0.45, 0.75 and 0.85 s, which are 0.05 and 0.35 s into
    // the second loop and 0.05 s into the third.
    manager->update(0.45f);
    EXPECT_EQ(shown(), 0) << "second loop";
    manager->update(0.3f);
    EXPECT_EQ(shown(), 3);
    manager->update(0.1f);
    EXPECT_EQ(shown(), 0) << "third loop";
    manager->update(10);
    EXPECT_EQ(shown(), 3) << "done: the last frame stays";
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked) {
    run(*sprite_, Animate::create(animation(0.1f, 1, true)));
    manager->update(0.25f);
    EXPECT_EQ(shown(), 2);
    // Reaches 0.5 s, past the end at 0.4 s, where the original replaces the last frame.
    manager->update(0.25f);
    EXPECT_EQ(shown(), 9);
}

TEST_F(AnimateTest, ANegativeLoopCountPlaysForever) {
    run(*sprite_, Animate::create(animation(0.2f, -1)));
    for (int i = 0; i < 600; ++i)
        manager->update(kFrame);  // ten seconds: 12.5 loops
    // Half a loop is 0.4 s, where frame 2 begins.
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 1u);
}

TEST_F(AnimateTest, PlaysOnceInASequenceThatThenRemovesTheSprite) {
    auto parent = Node::create();
    parent->addChild(sprite_);
    run(*sprite_, Sequence::create(Animate::create(animation(0.05f, 1)), RemoveSelf::create()));
    // Four frames of 0.05 s last 0.2 s, or 12 steps, so after 11 the sprite must still be there.
    frames(11);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    frames(1);
    EXPECT_EQ(parent->getChildrenCount(), 0u) << "gone once its frames have played";
}

TEST_F(AnimateTest, ANodeThatIsNoSpriteIsLoggedAndLeftAlone) {
    auto node = Node::create();
    run(*node, Animate::create(animation(0.1f, 1)));
    manager->update(1);
    EXPECT_TRUE(logged("not a sprite"));
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine::test
