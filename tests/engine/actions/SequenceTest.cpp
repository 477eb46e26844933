// Sequence timing: parts back to back, instant parts on the frame their time is reached.

#include "ActionTestFixture.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"

namespace engine::test {
namespace {

using Calls = std::vector<std::string>;

// The lambda copies the name but only refers to `calls`, so the list must outlive the action that
// holds the callback.
Ref<CallFunc> record(Calls& calls, std::string name) {
    return CallFunc::create([&calls, name] { calls.push_back(name); });
}

// The frame (1-based) on which the call fires, or 0 when it did not within `limit` frames.
int frameOfCall(const bool& fired, int limit, const std::function<void()>& step) {
    // The step runs before the check, so a call made during the first step counts as frame 1.
    // `fired` is a reference, which is how a change made inside `step` is seen here.
    for (int frame = 1; frame <= limit; ++frame) {
        step();
        if (fired) return frame;
    }
    return 0;
}

TEST_F(ActionTest, DelayThenCallFiresOnTheFrameItsTimeIsReached) {
    // Long delays too: summing 1/60 s in float would be a frame off after a minute.
    for (float delay : {1.0f, 0.1f, 2.5f, 0.05f, 60.0f, 120.0f}) {
        SCOPED_TRACE(delay);
        auto node = Node::create();
        bool fired = false;
        run(*node,
            Sequence::create(DelayTime::create(delay), CallFunc::create([&] { fired = true; })));
        // Rounding keeps a product just below a whole number from losing a frame: 0.05 s gives 3,
        // 2.5 s gives 150.
        int expected = static_cast<int>(std::lround(delay * 60));
        // Ten spare frames let a late call report its real frame instead of 0.
        EXPECT_EQ(frameOfCall(fired, expected + 10, [&] { frames(1); }), expected);
    }
}

TEST_F(ActionTest, ChainedDelaysDoNotDriftByAFramePerLink) {
    auto node = Node::create();
    int fired = 0, frameOfThird = 0, frame = 0;
    // Each link starts the next sequence from inside the callback that ends the one before, so the
    // calls fall on frames 60, 120 and 180. Losing a frame at each of the two restarts would give
    // 182.
    std::function<void()> next = [&] {
        if (++fired == 3) {
            frameOfThird = frame;
            return;
        }
        node->runAction(Sequence::create(DelayTime::create(1), CallFunc::create(next)));
    };
    run(*node, Sequence::create(DelayTime::create(1), CallFunc::create(next)));
    // `frame` is the outer variable that the callback reads, so it must hold the current frame
    // while update runs. The cap of 200 ends the loop when the third call never comes.
    for (frame = 1; frame <= 200 && !frameOfThird; ++frame)
        manager->update(kFrame);
    EXPECT_EQ(frameOfThird, 180);
}

TEST_F(ActionTest, DelayThenCallThroughTheDirectorStepFiresOnFrameSixty) {
    auto scene = Scene::create();
    auto node = Node::create();
    scene->addChild(node);
    Director::getInstance()->runWithScene(scene);
    bool fired = false;
    // Here time comes from the Director's own step over a running scene, not from direct calls to
    // the manager, and the call must still fall on frame 60.
    node->runAction(
        Sequence::create(DelayTime::create(1), CallFunc::create([&] { fired = true; })));
    EXPECT_EQ(frameOfCall(fired, 100, [] { Director::getInstance()->step(kFrame); }), 60);
}

TEST_F(ActionTest, OnlyInstantPartsAllFireInOneStepInOrder) {
    auto node = Node::create();
    // Hidden first, so the later visibility check can only pass if Show has run.
    node->setVisible(false);
    Calls calls;
    run(*node, Sequence::create(record(calls, "a"), Show::create(), record(calls, "b"),
                                Place::create({7, 8}), record(calls, "c")));
    manager->update(kFrame);
    EXPECT_EQ(calls, (Calls{"a", "b", "c"}));
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), (Vec2{7, 8}));
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u) << "done after one step";
}

TEST_F(ActionTest, InstantPartsAtTheSameTimeFireTogetherAndLaterOnesWait) {
    auto node = Node::create();
    Calls calls;
    run(*node, Sequence::create(DelayTime::create(0.5f), record(calls, "a"), record(calls, "b"),
                                DelayTime::create(0.5f), record(calls, "c")));
    // Half a second is 30 frames, so 29 stop one short of the first pair, and `c` is due on frame
    // 60.
    frames(29);
    EXPECT_TRUE(calls.empty());
    frames(1);
    EXPECT_EQ(calls, (Calls{"a", "b"}));
    frames(29);
    EXPECT_EQ(calls, (Calls{"a", "b"}));
    frames(1);
    EXPECT_EQ(calls, (Calls{"a", "b", "c"}));
}

TEST_F(ActionTest, TimeLeftOverAtAPartsEndGoesIntoTheNextPart) {
    auto node = Node::create();
    Calls calls;
    run(*node, Sequence::create(MoveBy::create(1, {100, 0}), record(calls, "between"),
                                MoveBy::create(1, {0, 100})));
    // The first move takes 1 s of the step, the call takes none, and the remaining 0.5 s carries
    // the second move halfway, to y = 50.
    manager->update(1.5f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    EXPECT_EQ(calls, (Calls{"between"}));
}

TEST_F(ActionTest, OneLongStepRunsEveryPartToItsEnd) {
    auto node = Node::create();
    Calls calls;
    auto inner = Sequence::create(MoveTo::create(1, {50, 0}), record(calls, "inner"));
    run(*node, Sequence::create(MoveTo::create(1, {100, 0}), record(calls, "1"), inner,
                                record(calls, "2"), MoveTo::create(1, {0, 30})));
    // The parts last 3 s in all, so this step passes all their ends at once. The calls must still
    // come in order, and the node must rest where the last move ends.
    manager->update(10);
    EXPECT_EQ(calls, (Calls{"1", "inner", "2"}));
    EXPECT_EQ(node->getPosition(), (Vec2{0, 30}));
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EmptyAndNullPartsAreSkipped) {
    auto node = Node::create();
    Calls calls;
    // With no parts there is nothing to run, and the sequence must still end rather than stay in
    // the manager.
    run(*node, Sequence::create(std::vector<Ref<FiniteTimeAction>>{}));
    run(*node, Sequence::create(nullptr, record(calls, "a"), nullptr));
    manager->update(kFrame);
    EXPECT_EQ(calls, (Calls{"a"}));
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, DurationIsTheSumOfItsParts) {
    auto seq = Sequence::create(DelayTime::create(1), CallFunc::create({}),
                                MoveBy::create(0.5f, {}), Repeat::create(DelayTime::create(1), 2));
    // The sum is 1 + 0 + 0.5 + 2 x 1; a call adds no time, and a repeat counts its action once per
    // run.
    EXPECT_FLOAT_EQ(seq->getDuration(), 3.5f);
}

}  // namespace
}  // namespace engine::test
