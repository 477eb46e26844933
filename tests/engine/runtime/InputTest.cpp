// Touch and key delivery: who gets a touch, in which order, and what they see of it.

#include "engine/runtime/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

struct Recorder {
    std::vector<std::string> events;  // "<name>.<phase>#<touch id>"
};

// A listener that logs every phase; it claims the touch when `claim` is set.
Ref<EventListenerTouchOneByOne> logging(const std::string& name, bool claim, bool swallow,
                                        Recorder& rec) {
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // The name is copied because the listener's callbacks run long after this function has
    // returned. The recorder is held by reference, so it must still exist whenever a touch is
    // delivered.
    auto note = [&rec, name](const char* phase, Touch* t) {
        rec.events.push_back(name + "." + phase + "#" + std::to_string(t->id));
    };
    // The returned value decides what follows: a listener that returns false hears nothing more of
    // this touch.
    l->onTouchBegan = [note, claim](Touch* t, Event*) {
        note("began", t);
        return claim;
    };
    l->onTouchMoved = [note](Touch* t, Event*) { note("moved", t); };
    l->onTouchEnded = [note](Touch* t, Event*) { note("ended", t); };
    l->onTouchCancelled = [note](Touch* t, Event*) { note("cancelled", t); };
    return l;
}

// A running empty scene with a recorder. The order of the members matters: the harness is built
// first, so the scene and the dispatcher pointer belong to the engine it has set up, and it is
// destroyed last.
struct Fixture {
    test::Harness h;
    Ref<Scene> scene = Scene::create();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    Recorder rec;

    Fixture() { h.run(scene); }
    // The returned pointer stays valid only while the node is in the scene, since the scene holds
    // the reference once the local one is gone.
    Node* nodeAt(int z) {
        auto n = Node::create();
        scene->addChild(n, z);
        return n.get();
    }
    void onNode(Node* node, const std::string& name, bool claim, bool swallow) {
        dispatcher->addEventListenerWithSceneGraphPriority(logging(name, claim, swallow, rec),
                                                           node);
    }
};

}  // namespace

TEST(TouchInput, FrontMostFirstAndASwallowingClaimerHidesTheTouch) {
    struct Case {
        const char* name;
        bool frontSwallows;
        std::vector<std::string> expected;
    };
    // Both listeners claim the touch in both cases, so only the front one's swallowing differs.
    // Without it, each phase goes to the front listener and then to the back one.
    const Case cases[] = {
        {"swallowing", true, {"front.began#0", "front.ended#0"}},
        {"not swallowing",
         false,
         {"front.began#0", "back.began#0", "front.ended#0", "back.ended#0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        Node* back = f.nodeAt(1);
        Node* front = f.nodeAt(2);
        f.onNode(back, "back", true, true);
        f.onNode(front, "front", true, c.frontSwallows);
        f.h.tap({10, 10});
        EXPECT_EQ(f.rec.events, c.expected);
    }
}

TEST(TouchInput, DrawingOrderDecidesNotTheOrderOfRegistration) {
    Fixture f;
    Node* parent = f.nodeAt(0);
    auto below = Node::create();  // z -1: drawn before its parent
    auto above = Node::create();  // z 1: drawn after it
    parent->addChild(below, -1);
    parent->addChild(above, 1);
    f.onNode(above.get(), "above", false, false);
    f.onNode(parent, "parent", false, false);
    f.onNode(below.get(), "below", false, false);
    Node* sibling = f.nodeAt(0);  // same z as parent, added later: in front of its subtree
    f.onNode(sibling, "sibling", false, false);
    f.h.down(0, {1, 1});
    // Drawing goes below, parent, above, sibling, and touches go through the same list backwards.
    // No listener claims, so all four see the beginning of the touch.
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"sibling.began#0", "above.began#0",
                                                      "parent.began#0", "below.began#0"}));
}

TEST(TouchInput, FixedPrioritiesSurroundTheSceneGraph) {
    Fixture f;
    f.onNode(f.nodeAt(0), "graph", false, false);
    // Added in an order unlike the expected one. Negative priorities come before the scene graph,
    // lowest first, and positive ones after it: -7, -1, graph, 5.
    f.dispatcher->addEventListenerWithFixedPriority(logging("plus5", false, false, f.rec), 5);
    f.dispatcher->addEventListenerWithFixedPriority(logging("minus1", false, false, f.rec), -1);
    f.dispatcher->addEventListenerWithFixedPriority(logging("minus7", false, false, f.rec), -7);
    f.h.down(0, {1, 1});
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"minus7.began#0", "minus1.began#0",
                                                      "graph.began#0", "plus5.began#0"}));
}

TEST(TouchInput, OnlyTheClaimerSeesMovesAndTheEndAndFingersGetTheLowestFreeId) {
    Fixture f;
    f.onNode(f.nodeAt(0), "taker", true, false);
    // In front of the taker, so it is asked first about each new finger. As it refuses, none of
    // the moves or ends below reach it.
    f.onNode(f.nodeAt(1), "refuser", false, false);
    f.h.down(40, {1, 1});  // platform ids are remapped
    f.h.down(41, {2, 2});  // a second finger
    f.h.move(40, {3, 3});
    f.h.up(40, {3, 3});
    // Finger 41 still holds id 1, so 42 takes the freed id 0 and not 2. That is why the last
    // "ended" carries #1.
    f.h.down(42, {4, 4});  // id 0 is free again
    f.h.up(41, {2, 2});
    EXPECT_EQ(f.rec.events,
              (std::vector<std::string>{"refuser.began#0", "taker.began#0", "refuser.began#1",
                                        "taker.began#1", "taker.moved#0", "taker.ended#0",
                                        "refuser.began#0", "taker.began#0", "taker.ended#1"}));
}

TEST(TouchInput, CancellingEndsFingersInFlightForTheirClaimersOnly) {
    Fixture f;
    f.onNode(f.nodeAt(0), "taker", true, false);
    f.onNode(f.nodeAt(1), "refuser", false, false);
    std::vector<Vec2> cancelledAt;
    // Sits in front of the taker and claims too, but leaves swallowing at its default; the taker
    // is still expected to get its own cancellations.
    auto watcher = EventListenerTouchOneByOne::create();
    watcher->onTouchBegan = [](Touch*, Event*) { return true; };
    watcher->onTouchCancelled = [&](Touch* t, Event*) { cancelledAt.push_back(t->location); };
    f.dispatcher->addEventListenerWithSceneGraphPriority(watcher, f.nodeAt(2));
    f.h.down(40, {1, 1});
    f.h.move(40, {5, 6});
    f.h.down(41, {2, 2});
    // Drops the begins and the move, so that the next check sees only what cancelling sends.
    f.rec.events.clear();

    f.h.director().cancelTouches();
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"taker.cancelled#0", "taker.cancelled#1"}));
    // The first finger went down at (1, 1) and moved to (5, 6); the cancelled touch carries the
    // later position.
    EXPECT_EQ(cancelledAt, (std::vector<Vec2>{{5, 6}, {2, 2}}));  // where each finger is now

    f.rec.events.clear();
    f.h.move(40, {7, 7});  // the fingers are still on the glass: no one follows them
    f.h.up(40, {7, 7});
    f.h.up(41, {2, 2});
    EXPECT_TRUE(f.rec.events.empty());
    f.h.down(42, {3, 3});  // their ids are free again
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"refuser.began#0", "taker.began#0"}));
}

TEST(TouchInput, PausedNodesAndNodesOutsideTheRunningSceneAreSkipped) {
    Fixture f;
    Node* paused = f.nodeAt(0);
    f.onNode(paused, "paused", true, false);
    // Kept alive by this reference but never added to the scene, so its listener stays silent in
    // both taps, even after the other node resumes.
    auto outside = Node::create();
    f.onNode(outside.get(), "outside", true, false);
    paused->pause();
    f.h.tap({1, 1});
    EXPECT_TRUE(f.rec.events.empty());
    paused->resume();
    f.h.tap({1, 1});
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"paused.began#0", "paused.ended#0"}));
}

TEST(TouchInput, AListenerMayRemoveItsNodeAndOthersDuringDelivery) {
    Fixture f;
    Node* victim = f.nodeAt(0);
    f.onNode(victim, "victim", true, false);
    Node* killer = f.nodeAt(1);
    auto l = EventListenerTouchOneByOne::create();
    // The killer's node has the higher z, so this runs before the victim's listener. It removes
    // its own node while still running, so the dispatcher must cope with listeners disappearing in
    // the middle of a delivery.
    l->onTouchBegan = [&](Touch*, Event*) {
        victim->removeFromParent();  // frees it and its listener before its turn
        killer->removeFromParent();  // and this listener's own node
        return true;
    };
    f.dispatcher->addEventListenerWithSceneGraphPriority(l, killer);
    f.h.tap({1, 1});
    // The victim sees neither the beginning nor the end of the tap, although it would have claimed
    // it.
    EXPECT_TRUE(f.rec.events.empty());
    EXPECT_EQ(f.scene->getChildrenCount(), 0u);
    EXPECT_EQ(f.dispatcher->listenerCount(), 0u) << "listeners go with their nodes";
}

TEST(KeyInput, PressAndReleaseReachListenersAndBackIsSix) {
    Fixture f;
    std::vector<std::string> keys;
    auto l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](KeyCode k, Event*) { keys.push_back("down" + std::to_string(int(k))); };
    l->onKeyReleased = [&](KeyCode k, Event*) { keys.push_back("up" + std::to_string(int(k))); };
    f.dispatcher->addEventListenerWithSceneGraphPriority(l, f.nodeAt(0));
    // One call gives both a press and a release.
    f.h.backKey();
    EXPECT_EQ(keys, (std::vector<std::string>{"down6", "up6"}));
    // Two names for one value, so code that handles either key handles both.
    EXPECT_EQ(KeyCode::Escape, KeyCode::Back);
}
