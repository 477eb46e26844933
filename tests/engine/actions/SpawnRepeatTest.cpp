// Spawn, Repeat, RepeatForever and Speed.

#include "ActionTestFixture.h"
#include "engine/actions/Actions.h"

namespace engine::test {
namespace {

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestPart) {
    auto node = Node::create();
    node->setOpacity(255);
    int calls = 0;
    // The fade drops 200 in 2 s, so the opacity is 205 at 0.5 s, 105 at 1.5 s and 55 at the end.
    auto spawn = Spawn::create(MoveTo::create(1, {100, 0}), FadeTo::create(2, 55),
                               CallFunc::create([&] { ++calls; }));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 2);
    run(*node, spawn);

    manager->update(0.5f);
    EXPECT_EQ(calls, 1) << "an instant part fires on the first step";
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_EQ(node->getOpacity(), 205);

    // This step goes from 0.5 s to 1.5 s and so crosses the move's end at 1 s, where it must stop
    // at 100 and not run on to 150.
    manager->update(1);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3) << "the short part ended at its own end";
    EXPECT_EQ(node->getOpacity(), 105);
    node->setPositionX(0);  // a finished part no longer touches the position
    manager->update(0.25f);
    EXPECT_EQ(node->getPositionX(), 0);
    // At 1.75 s only the fade is unfinished, and that alone keeps the spawn running.
    EXPECT_EQ(manager->getNumberOfRunningActions(), 1u);

    manager->update(0.25f);
    EXPECT_EQ(node->getOpacity(), 55);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatRunsItsActionBackToBack) {
    auto node = Node::create();
    int calls = 0;
    auto repeat = Repeat::create(
        Sequence::create(MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { ++calls; })), 3);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);
    run(*node, repeat);

    // One run of 0.5 s plus half of the next gives 10 + 5 = 15, with one call made.
    manager->update(0.75f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    // This step ends both the second and the third run, so the count goes from 1 to 3 at once.
    manager->update(0.75f);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatOfAnInstantActionFiresEveryTimeInOneStep) {
    auto node = Node::create();
    int calls = 0;
    // A run without duration uses up no time, so all four fit into the first step.
    run(*node, Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    manager->update(kFrame);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatZeroTimesDoesNothing) {
    auto node = Node::create();
    int calls = 0;
    run(*node, Repeat::create(CallFunc::create([&] { ++calls; }), 0));
    // One update must be enough to drop an action that has no runs to make.
    manager->update(kFrame);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverKeepsItsRhythmAndNeverEnds) {
    auto node = Node::create();
    int calls = 0;
    run(*node, RepeatForever::create(
                   Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }))));
    frames(30);
    EXPECT_EQ(calls, 1);
    // 600 frames at 30 per run make exactly 20 calls; time lost between runs would leave the count
    // short.
    frames(570);  // ten seconds in all
    EXPECT_EQ(calls, 20);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatForeverCarriesTimeAcrossRuns) {
    auto node = Node::create();
    node->setRotation(0);
    run(*node, RepeatForever::create(RotateBy::create(4, 360)));
    // The rate is 90 degrees per second, so 5 s gives 450; the angle is not wrapped at 360.
    manager->update(5);  // one run and a quarter of the next
    EXPECT_NEAR(node->getRotation(), 450, 1e-2);
    // The total is now 16 s, exactly four runs. The step finishes the second run and makes two
    // more, with no remainder.
    manager->update(11);  // far past several runs in one step
    EXPECT_NEAR(node->getRotation(), 4 * 360, 1e-2);
}

TEST_F(ActionTest, RepeatForeverOfAnEmptyRunFiresOncePerStep) {
    auto node = Node::create();
    int calls = 0;
    // A run that lasts no time can never use up a step, so repeating until the time is spent would
    // not end. One run per step is the rule that prevents this.
    run(*node, RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }))));
    frames(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionTest, SpeedScalesTime) {
    auto node = Node::create();
    // At twice the speed the 1 s move needs 0.5 s, so 0.25 s already covers half the way.
    run(*node, Speed::create(MoveBy::create(1, {100, 0}), 2));
    manager->update(0.25f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    manager->update(0.25f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine::test
