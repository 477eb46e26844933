// The action manager: tags and counts, paused targets, removal with cleanup, and actions
// that remove their own target or other actions while they are stepped.

#include "ActionTestFixture.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"

namespace engine::test {
namespace {

// Steps the action manager by hand and compares node positions, callback counts and running-action
// counts after each step. Most tests start actions with the fixture's run(), which adds them to
// nodes outside any scene as running; two use Node::runAction inside a running scene, where the
// node's place in the scene decides whether they advance. Moves progress linearly, so 0.25 s of a
// one-second move by 100 gives 25. Several tests let a callback remove nodes or actions while
// update() is still stepping them, and two compare Object::liveObjects() before and after to show
// that references are dropped.
Ref<Action> tagged(Ref<Action> action, int tag) {
    action->setTag(tag);
    return action;
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    auto node = Node::create();
    run(*node, tagged(MoveBy::create(1, {100, 0}), 1));
    run(*node, tagged(MoveBy::create(1, {0, 100}), 2));
    run(*node, tagged(RotateBy::create(1, 90), 2));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 3u);
    ASSERT_NE(manager->getActionByTag(2, node), nullptr);
    EXPECT_EQ(manager->getActionByTag(3, node), nullptr);

    node->stopActionByTag(1);
    EXPECT_EQ(manager->getActionByTag(1, node), nullptr);
    node->stopActionByTag(2);  // the first with the tag only
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
    // Half of the one-second 90 degree turn gives 45 while the position stays at 0, so the tag 2
    // action that went was the upward move, added first, and the rotation survived.
    manager->update(0.5f);
    EXPECT_EQ(node->getPosition(), (Vec2{0, 0}));
    EXPECT_NEAR(node->getRotation(), 45, 1e-3);

    node->stopAllActionsByTag(2);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CountsCoverEveryTarget) {
    auto a = Node::create();
    auto b = Node::create();
    run(*a, DelayTime::create(1));
    run(*a, DelayTime::create(2));
    run(*b, DelayTime::create(1));
    EXPECT_EQ(manager->getNumberOfRunningActions(), 3u);
    // One second finishes the one-second delay on each node and leaves only the two-second delay
    // of a.
    manager->update(1);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(b), 0u);
}

TEST_F(ActionTest, APausedTargetsActionsWaitAndResumeWhereTheyWere) {
    auto node = Node::create();
    run(*node, MoveBy::create(1, {100, 0}));
    manager->update(0.25f);
    manager->pauseTarget(node);
    EXPECT_TRUE(manager->isTargetPaused(node));
    run(*node, MoveBy::create(1, {0, 100}));  // added while paused: waits too
    // Five seconds would finish both one-second moves if they advanced; x has to stay at the 25
    // reached before the pause.
    manager->update(5);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
    EXPECT_EQ(node->getPositionY(), 0);

    manager->resumeTarget(node);
    // The first move goes on from 0.25 s to 0.5 s and gives 50, while the move added during the
    // pause starts from its own beginning and gives 25.
    manager->update(0.25f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 25, 1e-3);
}

TEST_F(ActionTest, PausingOneTargetLeavesTheOthersRunning) {
    auto paused = Node::create();
    auto other = Node::create();
    run(*paused, MoveBy::create(1, {100, 0}));
    run(*other, MoveBy::create(1, {100, 0}));
    // Pauses through the node instead of the manager, which must hold its actions just the same.
    paused->pause();
    manager->update(0.5f);
    EXPECT_EQ(paused->getPositionX(), 0);
    EXPECT_NEAR(other->getPositionX(), 50, 1e-3);
    paused->resume();
    // The other node's move ends here; the paused one has only this half second behind it and so
    // stands at 50, not 100.
    manager->update(0.5f);
    EXPECT_NEAR(paused->getPositionX(), 50, 1e-3);
}

TEST_F(ActionTest, ANodeOutsideARunningSceneWaitsUntilItEnters) {
    auto scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto node = Node::create();
    // Uses runAction because run() adds its target as running whatever the scene state, which
    // would bypass the waiting tested here.
    node->runAction(MoveBy::create(1, {100, 0}));
    manager->update(0.5f);
    EXPECT_EQ(node->getPositionX(), 0);
    scene->addChild(node);
    // Time before the node entered the scene must not count: 50 comes from this half second alone,
    // where a full second would give 100.
    manager->update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
}

TEST_F(ActionTest, ANodeRemovedWithCleanupRunsNothingMore) {
    auto scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto kept = Node::create();
    auto cleaned = Node::create();
    auto child = Node::create();
    scene->addChild(kept);
    scene->addChild(cleaned);
    cleaned->addChild(child);
    int calls = 0;
    // Each node gets the same one-second delay followed by a counting callback, so calls ends up
    // as the number of sequences that survived the removals.
    for (Node* node : {kept.get(), cleaned.get(), child.get()}) {
        node->runAction(Sequence::create(DelayTime::create(1), CallFunc::create([&] { ++calls; })));
    }

    // The local references keep both nodes alive after removal, so what happens to their actions
    // depends on the cleanup flag and not on destruction.
    kept->removeFromParentAndCleanup(false);
    cleaned->removeFromParentAndCleanup(true);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(cleaned), 0u);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(child), 0u) << "the subtree too";
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(kept), 1u);

    scene->addChild(cleaned);  // back in the scene: its old actions are gone for good
    scene->addChild(kept);     // without cleanup its actions survived
    // Two seconds outlast the delay, so each surviving sequence fires once. Only the one on kept
    // is left; cleaned and its child are back in the scene but add nothing.
    manager->update(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, ADestroyedNodeLeavesNoActionsBehind) {
    // Taken before the node exists, so the final comparison covers the node as well as its
    // actions.
    const long before = Object::liveObjects();
    {
        auto node = Node::create();
        run(*node, RepeatForever::create(RotateBy::create(1, 90)));
        run(*node, Sequence::create(DelayTime::create(5), CallFunc::create([] {})));
        // The node dies while paused, so its actions must go even though update() is not stepping
        // them.
        manager->pauseTarget(node);
    }
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
    // An update after the node's death must not reach it through an entry left in the manager.
    manager->update(1);
    EXPECT_EQ(Object::liveObjects(), before) << "node and actions freed";
}

TEST_F(ActionTest, FinishedActionsAreReleased) {
    auto node = Node::create();
    // Taken after the node is created, because the node outlives the check; only the sequence and
    // its parts have to disappear.
    const long before = Object::liveObjects();
    run(*node, Sequence::create(MoveBy::create(0.5f, {1, 0}), FadeOut::create(0.5f)));
    manager->update(1);
    EXPECT_EQ(Object::liveObjects(), before);
}

TEST_F(ActionTest, AnActionThatRemovesItsTargetMidSequenceStopsThere) {
    auto parent = Node::create();
    bool later = false;
    {
        auto node = Node::create();
        parent->addChild(node);
        // The parent holds the only reference: removing the node destroys it mid-step.
        run(*node,
            Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), Hide::create(),
                             CallFunc::create([&] { later = true; }), MoveBy::create(1, {5, 5})));
    }
    // Thirty frames make the 0.5 s of the delay, and the instant removal follows in the same step.
    frames(30);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_FALSE(later) << "parts after the removal must not run on the dead node";
    // Another second would be enough for the final one-second move if the sequence had gone on.
    frames(60);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ACallbackThatDestroysItsNodeInsideNestedActionsIsSafe) {
    auto parent = Node::create();
    {
        auto node = Node::create();
        parent->addChild(node);
        // Once the callback has removed the node, Place would write to a node that no longer
        // exists, so the sequence must stop between its two parts.
        auto inner = Sequence::create(
            CallFuncN::create([](Node* n) { n->removeFromParentAndCleanup(true); }),
            Place::create({1, 1}));
        // The callback sits under a sequence, a repeat, a spawn and an endless loop, and each has
        // work left when it returns: the Place, further repeats, the eased move and the next
        // round. All of them must notice that the target is gone.
        run(*node, RepeatForever::create(Spawn::create(
                       Repeat::create(inner, 3), EaseSineOut::create(MoveBy::create(1, {1, 0})))));
        run(*node, MoveBy::create(1, {10, 0}));  // a later action of the same node
    }
    frames(3);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionThatStopsOtherActionsDuringTheUpdateStopsThemAtOnce) {
    auto node = Node::create();
    auto other = Node::create();
    // Added before both moves, so the moves are still waiting for their step in this update when
    // the callback stops them. They must not get it: x stays 0 instead of reaching 50. The
    // callback also stops the action it is running in.
    run(*node, CallFunc::create([&] {
        node->stopAllActions();
        other->stopAllActions();
    }));
    run(*node, MoveBy::create(1, {100, 0}));
    run(*other, MoveBy::create(1, {100, 0}));
    manager->update(0.5f);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(other->getPositionX(), 0);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionThatStopsItselfIsNotSteppedAgain) {
    auto node = Node::create();
    int calls = 0;
    // Declared before the lambda, which captures it by reference and reads it only when called.
    // run() returns and sets it before the first update, so the callback sees the finished
    // pointer.
    Action* self = nullptr;
    self = run(*node, RepeatForever::create(Sequence::create(CallFunc::create([&] {
        ++calls;
        node->stopAction(self);
    }))));
    // An endless loop would call again in later frames; one call in three frames shows that
    // stopping took effect during the first.
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionStartedDuringTheUpdateWaitsForTheNextOne) {
    auto node = Node::create();
    auto other = Node::create();
    // Adds one move to the node whose actions are being stepped and one to a node the manager has
    // no actions for, as both cases must wait.
    run(*node, CallFunc::create([&] {
        manager->addAction(MoveBy::create(1, {60, 0}), node, false);
        manager->addAction(MoveBy::create(1, {60, 0}), other, false);
    }));
    manager->update(kFrame);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(other->getPositionX(), 0);
    // The first real step of each move: 60 units per second for 1/60 s is 1 unit.
    manager->update(kFrame);
    EXPECT_NEAR(node->getPositionX(), 1, 1e-3);
    EXPECT_NEAR(other->getPositionX(), 1, 1e-3);
}

TEST_F(ActionTest, BadAdditionsAreIgnored) {
    auto node = Node::create();
    auto other = Node::create();
    auto move = MoveBy::create(1, {100, 0});
    manager->addAction(nullptr, node, false);
    manager->addAction(move, nullptr, false);
    run(*node, move);
    run(*node, move);   // already running there
    run(*other, move);  // nor can it run on a second node at the same time
    // Five attempts were made and only the first run() on node took effect.
    EXPECT_EQ(manager->getNumberOfRunningActions(), 1u);
    // A second entry for the same move would step it twice and give 100 instead of 50.
    manager->update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_EQ(other->getPositionX(), 0);

    // This step finishes the move and so frees the same object to start afresh on the other node.
    manager->update(0.5f);
    run(*other, move);  // once done it may run again
    manager->update(1);
    EXPECT_NEAR(other->getPositionX(), 100, 1e-3);
    EXPECT_TRUE(logged("ActionManager"));
}

}  // namespace
}  // namespace engine::test
