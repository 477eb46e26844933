// Timers, updates and pausing as the system's timed steps and pause panel use them.

#include "engine/runtime/Scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/scene/Scene.h"
#include "harness/Harness.h"

using namespace engine;

namespace {
int tagA, tagB, tagC;  // addresses used as plain scheduler targets
}

// One timer and the frames it is fed: `steps` updates of `dt` seconds each. `repeat` counts the
// runs after the first, so 2 means three runs and 0 means one. A delay takes the place of the
// first interval.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    float dt;
    int steps;
    int expectedRuns;
};

TEST(Scheduler, TimersFireOncePerIntervalReachedIncludingCatchUp) {
    // A long frame runs the timer once for each interval it spans: 0.35 s at 0.1 s gives 3 runs.
    // The repeat limit still holds, so 1 s at 0.1 s with repeat 2 stops at 3 and not 10. With a
    // delay of 1 s and an interval of 0.5 s, four steps of 0.25 s give the first run and six give
    // the second.
    const TimerCase cases[] = {
        {"every 0.5 s for 1 s", 0.5f, Scheduler::kRepeatForever, 0, 0.25f, 4, 2},
        {"one long frame spans three intervals", 0.1f, Scheduler::kRepeatForever, 0, 0.35f, 1, 3},
        {"repeat 2 means three runs in all", 0.25f, 2, 0, 0.25f, 10, 3},
        {"repeat 2 caught up in one frame", 0.1f, 2, 0, 1.0f, 1, 3},
        {"delay first, not yet reached", 0.5f, Scheduler::kRepeatForever, 1.0f, 0.25f, 3, 0},
        {"delay reached", 0.5f, Scheduler::kRepeatForever, 1.0f, 0.25f, 4, 1},
        {"delay then one interval", 0.5f, Scheduler::kRepeatForever, 1.0f, 0.25f, 6, 2},
        {"interval 0 runs once a frame however long", 0, Scheduler::kRepeatForever, 0, 1.0f, 3, 3},
        {"once after a delay", 0, 0, 0.5f, 0.25f, 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own scheduler, so the shared target and key cannot carry a timer over
        // from the case before.
        Scheduler scheduler;
        int runs = 0;
        scheduler.schedule([&](float) { ++runs; }, &tagA, c.interval, c.repeat, c.delay, false,
                           "t");
        for (int i = 0; i < c.steps; ++i)
            scheduler.update(c.dt);
        EXPECT_EQ(runs, c.expectedRuns);
    }
}

TEST(Scheduler, UpdatesRunByPriorityThenInOrderOfScheduling) {
    Scheduler scheduler;
    std::vector<int> order;
    scheduler.scheduleUpdate(&tagA, 0, false, [&](float) { order.push_back(1); });
    scheduler.scheduleUpdate(&tagB, 5, false, [&](float) { order.push_back(2); });
    scheduler.scheduleUpdate(&tagC, 0, false, [&](float) { order.push_back(3); });
    int tagD = 0;
    scheduler.scheduleUpdate(&tagD, -1, false, [&](float) { order.push_back(4); });
    scheduler.update(0.1f);
    // Lower priorities run first: -1 gives 4, then the two at 0 in the order they were scheduled,
    // 1 and 3, and last 5 gives 2.
    EXPECT_EQ(order, (std::vector<int>{4, 1, 3, 2}));
}

TEST(Scheduler, CallbacksMayUnscheduleThemselvesAndOthers) {
    Scheduler scheduler;
    int a = 0, b = 0, c = 0;
    scheduler.schedule(
        [&](float) {
            ++a;
            // The callback goes on using its captures after removing its own timer, so the
            // scheduler must keep a running callback alive until it returns.
            scheduler.unschedule("a", &tagA);
            scheduler.unscheduleAllForTarget(&tagB);
            // Scheduled from a callback: starts counting on the next frame.
            scheduler.schedule([&](float) { ++c; }, &tagC, 0, false, "c");
        },
        &tagA, 0, false, "a");
    scheduler.schedule([&](float) { ++b; }, &tagB, 0, false, "b");
    // The same target has a timer and an update; unscheduling everything for it must stop both, or
    // b would not stay at 0.
    scheduler.scheduleUpdate(&tagB, 0, false, [&](float) { ++b; });
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0) << "unscheduled before its turn in the same frame";
    // There are two updates, but this timer was added during the first, so it runs only in the
    // second.
    EXPECT_EQ(c, 1);
}

TEST(Scheduler, PauseAllTargetsReturnsWhatItPausedAndResumesExactlyThose) {
    test::Harness h;
    auto scene = Scene::create();
    h.run(scene);
    auto running = Node::create();
    auto pausedBefore = Node::create();
    scene->addChild(running);
    scene->addChild(pausedBefore);
    int runningTicks = 0, pausedTicks = 0;
    running->schedule([&](float) { ++runningTicks; }, 0, "tick");
    pausedBefore->schedule([&](float) { ++pausedTicks; }, 0, "tick");
    running->runAction(MoveBy::create(10, {100, 0}));
    // Paused before the call below, so it must not be in the returned set; otherwise resuming that
    // set would wake it as well.
    pausedBefore->pause();

    Scheduler* scheduler = h.director().getScheduler();
    std::set<void*> paused = scheduler->pauseAllTargets();
    EXPECT_TRUE(paused.count(running.get()));
    EXPECT_FALSE(paused.count(pausedBefore.get())) << "it was paused already";
    float x = running->getPositionX();
    h.step(0.5f);
    EXPECT_EQ(runningTicks, 0);
    EXPECT_EQ(running->getPositionX(), x) << "actions wait too";

    // Resumes only the targets in the set. In the next 0.5 s the move covers about 5 of its 100
    // units, since it did not advance while paused.
    scheduler->resumeTargets(paused);
    h.step(0.5f);
    EXPECT_GT(runningTicks, 0);
    EXPECT_GT(running->getPositionX(), x);
    EXPECT_EQ(pausedTicks, 0) << "a target paused by someone else stays paused";
    EXPECT_TRUE(scheduler->isTargetPaused(pausedBefore.get()));
}

TEST(Scheduler, DirectorPauseStopsTimersAndActionsButTimeGoesOn) {
    test::Harness h;
    auto scene = Scene::create();
    h.run(scene);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    h.director().pause();
    h.step(1.0f);
    EXPECT_EQ(ticks, 0);
    // The extra kFrame is the frame that running the scene steps by itself; the paused second
    // counts in full.
    EXPECT_NEAR(h.director().totalTime(), 1.0 + test::Harness::kFrame, 1e-4);
    h.director().resume();
    h.step(1.0f);
    // Ten intervals of 0.1 s fit in the second; asking for nine leaves room for rounding.
    EXPECT_GE(ticks, 9);
}

TEST(Scheduler, ACallbackThatRemovesItsNodeStopsTheNodesOtherTimersAndUpdate) {
    test::Harness h;
    auto scene = Scene::create();
    h.run(scene);
    auto node = Node::create();
    scene->addChild(node);
    int later = 0;
    // Both fire in the same frame; the first frees the node before the second's turn.
    Node* raw = node.get();
    // The pointer is captured by value because `node` is set to null before the timer fires, and a
    // capture by reference would then see null.
    node->schedule([&, raw](float) { scene->removeChild(raw); }, 0.1f, "remove");
    node->schedule([&](float) { ++later; }, 0.1f, "later");
    node->scheduleUpdate();
    long before = Object::liveObjects();
    node = nullptr;  // the scene holds the only reference
    // Long enough for both timers to be due in this single step, so only the removal can keep the
    // second from running.
    h.step(0.2f);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(Object::liveObjects(), before - 1) << "the node is gone";
}

// Timed steps in 1/60 s frames land on the frame their time is reached, never one later, and
// an action started from a timer takes its first step on the next frame.
TEST(Scheduler, DelaysLandOnTheFrameTheirTimeIsReached) {
    struct Case {
        float delay;
        int frame;
    };
    for (Case c : {Case{1.0f, 60}, Case{2.0f, 120}, Case{0.1f, 6}, Case{3.0f, 180}}) {
        Scheduler scheduler;
        int firedAt = 0, frame = 0;
        scheduler.scheduleOnce([&](float) { firedAt = frame; }, &tagA, c.delay, "once");
        // Runs two frames past the expected one, so a late timer shows the frame it fired on
        // instead of just 0. The callback reads `frame` by reference and so records the current
        // frame. A delay of 0.1 s is due on frame 6, as 6/60 is 0.1.
        for (frame = 1; frame <= c.frame + 2 && !firedAt; ++frame)
            scheduler.update(1.0f / 60);
        EXPECT_EQ(firedAt, c.frame) << "delay " << c.delay;
    }
}

TEST(Scheduler, AnActionStartedByATimerStartsOnTheNextFrame) {
    test::Harness h;
    auto scene = Scene::create();
    auto node = Node::create();
    scene->addChild(node);
    h.run(scene);
    node->scheduleOnce(
        [&](float) {
            node->runAction(MoveBy::create(1.0f, Vec2{60, 0}));
        },
        0.1f, "start");
    h.step(0.1f);  // the timer fires on this frame; the move has not stepped yet
    // Had the move also received this frame's 0.1 s, the node would already be at 6.
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    h.step(1.0f / 60);
    // The speed is 60 units a second, so one frame of 1/60 s moves the node by 1.
    EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-3);
}
