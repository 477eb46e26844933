// The node tree, transforms and lifetime as the system's layouts and games rely on them.

#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

// Reads the tags in the order of getChildren(), so that the order of siblings can be compared as a
// plain list of numbers.
std::vector<int> childTags(const Node& parent) {
    std::vector<int> tags;
    for (const auto& c : parent.getChildren())
        tags.push_back(c->getTag());
    return tags;
}

// Logs the four lifecycle hooks by name. On the way in the base hook runs before the line is
// written, on the way out after it, so each override still does the work of Node.
class HookRecorder : public Node {
  public:
    explicit HookRecorder(std::vector<std::string>* log) : log_(log) {}
    void onEnter() override {
        Node::onEnter();
        log_->push_back("enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log_->push_back("enterDone");
    }
    void onExitTransitionDidStart() override {
        log_->push_back("exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->push_back("exit");
        Node::onExit();
    }

  private:
    // Not owned: the vector belongs to the test and has to outlive the node.
    std::vector<std::string>* log_;
};

// Sits in the unnamed namespace so that the type name test has a class whose qualified name holds
// more than its own name.
class MyLayer : public Layer {};

}  // namespace

TEST(NodeTree, ZOrderIsStableForEqualZAndReorderMovesToTheBack) {
    test::Harness h;
    auto parent = Node::create();
    // Tags are 1 to 5 in order of adding. Sorted by z, the two at -1 come first (2, 5), then the
    // two at 0 (1, 3), then the one at 2 (4), with equals in the order they were added.
    const int zs[] = {0, -1, 0, 2, -1};
    for (int i = 0; i < 5; ++i)
        parent->addChild(Node::create(), zs[i], i + 1);
    EXPECT_EQ(childTags(*parent), (std::vector<int>{2, 5, 1, 3, 4}));

    // Re-ordering to the same z puts the child behind its equals, as a fresh arrival.
    parent->reorderChild(parent->getChildByTag(1), 0);
    EXPECT_EQ(childTags(*parent), (std::vector<int>{2, 5, 3, 1, 4}));
    // Changing z on the child itself must reorder the parent's list too: tag 4 goes from last, at
    // z 2, to first, at z -5.
    parent->getChildByTag(4)->setLocalZOrder(-5);
    EXPECT_EQ(childTags(*parent), (std::vector<int>{4, 2, 5, 3, 1}));
}

TEST(NodeTree, TagsNamesAndRemoval) {
    test::Harness h;
    auto parent = Node::create();
    parent->addChild(Node::create(), 0, 7);
    parent->addChild(Node::create(), 0, std::string("board"));
    ASSERT_NE(parent->getChildByTag(7), nullptr);
    ASSERT_NE(parent->getChildByName("board"), nullptr);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    // "boar" is the start of "board", so this fails if names are matched by prefix and not as a
    // whole.
    EXPECT_EQ(parent->getChildByName("boar"), nullptr);

    // Counting live objects around the removal shows that the child is really destroyed, not
    // merely taken out of the list.
    long before = Object::liveObjects();
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(Object::liveObjects(), before - 1) << "the parent held the only reference";
    parent->getChildByName("board")->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST(NodeTree, RemoveWithoutCleanupKeepsActionsAndTimersWithCleanupStopsThem) {
    test::Harness h;
    auto scene = Scene::create();
    h.run(scene);
    for (bool cleanup : {false, true}) {
        SCOPED_TRACE(cleanup ? "with cleanup" : "without cleanup");
        auto node = Node::create();
        scene->addChild(node);
        int fired = 0;
        // A timer every 0.1 seconds and a move lasting one second: after the step of 0.5 both have
        // had an effect, and half of the move is left for the step of 0.3 to show.
        node->schedule([&](float) { ++fired; }, 0.1f, "tick");
        node->runAction(MoveBy::create(1.0f, {100, 0}));
        h.step(0.5f);
        int firedBefore = fired;
        float xBefore = node->getPositionX();
        EXPECT_GT(firedBefore, 0);

        // The local reference keeps the node alive while it has no parent, so the same node can be
        // added again.
        node->removeFromParentAndCleanup(cleanup);
        scene->addChild(node);  // back into the running scene
        h.step(0.3f);
        if (cleanup) {
            EXPECT_EQ(fired, firedBefore);
            EXPECT_EQ(node->getPositionX(), xBefore);
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        } else {
            EXPECT_GT(fired, firedBefore);
            EXPECT_GT(node->getPositionX(), xBefore);
        }
        // The timer's lambda refers to this round's counter, so the node must not stay in the
        // scene once the loop body ends.
        node->removeFromParent();
    }
}

TEST(NodeTree, EnterAndExitHooksRunWhenJoiningAndLeavingARunningScene) {
    test::Harness h;
    std::vector<std::string> log;
    auto scene = Scene::create();
    auto node = make<HookRecorder>(&log);
    auto holder = Node::create();
    // The recorder hangs one level below the node that is added and removed, so the hooks have to
    // travel down the tree to reach it.
    holder->addChild(node);
    EXPECT_TRUE(log.empty()) << "not in a running scene yet";
    h.run(scene);
    scene->addChild(holder);
    // The scene is already running when the holder joins, so both entry hooks come at once,
    // without a frame being stepped.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "enterDone"}));
    EXPECT_TRUE(node->isRunning());
    holder->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "enterDone", "exitStart", "exit"}));
    EXPECT_FALSE(node->isRunning());
}

// One placement of a 100 x 50 node and the box it should cover in its parent. Rotation is in
// degrees, clockwise.
struct BoxCase {
    const char* name;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Rect expected;
};

TEST(NodeGeometry, BoundingBoxInParentSpace) {
    // In the 45 degree case the corner (100, 0) turns to (70.71, -70.71), (0, 50) to (35.36,
    // 35.36) and (100, 50) to (106.07, -35.36), so the box starts at (0, -70.71) and is 106.07
    // wide and high. With the anchor ignored, the unscaled box starts at the position, but scaling
    // still works about the anchor: doubling 100 x 50 about (50, 25) gives -50 to 150 and -25 to
    // 75.
    const BoxCase cases[] = {
        {"centre anchor", {0.5f, 0.5f}, {200, 100}, 1, 1, 0, false, {150, 75, 100, 50}},
        {"corner anchor, scaled", {0, 0}, {10, 20}, 2, 2, 0, false, {10, 20, 200, 100}},
        {"rotated 90 clockwise", {0.5f, 0.5f}, {0, 0}, 1, 1, 90, false, {-25, -50, 50, 100}},
        {"rotated 45 about the corner",
         {0, 0},
         {0, 0},
         1,
         1,
         45,
         false,
         {0, -70.7107f, 106.066f, 106.066f}},
        {"mirrored about the top-right corner", {1, 1}, {0, 0}, -1, 1, 0, false, {0, -50, 100, 50}},
        {"ignore anchor", {0.5f, 0.5f}, {10, 10}, 1, 1, 0, true, {10, 10, 100, 50}},
        {"ignore anchor, scaled about the centre",
         {0.5f, 0.5f},
         {0, 0},
         2,
         2,
         0,
         true,
         {-50, -25, 200, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = Node::create();
        node->setContentSize({100, 50});
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        Rect box = node->getBoundingBox();
        EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3);
        EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
    }
}

TEST(NodeGeometry, WorldConversionThroughScaleRotationAndAnchor) {
    test::Harness h;
    auto parent = Node::create();
    parent->setContentSize({40, 20});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setRotation(90);  // clockwise: the parent's x axis points down in the world
    auto child = Node::create();
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(30, 10);  // 10 right of the parent's centre
    parent->addChild(child);

    Vec2 world = parent->convertToWorldSpace({30, 10});
    EXPECT_NEAR(world.x, 100, 1e-3);
    EXPECT_NEAR(world.y, 80, 1e-3) << "10 to the right, scaled 2, turned clockwise: 20 down";
    Vec2 back = parent->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 30, 1e-3);
    EXPECT_NEAR(back.y, 10, 1e-3);

    // The AR forms are relative to the anchor point.
    Vec2 centre = child->convertToWorldSpaceAR({0, 0});
    // The child's anchor point lies at its position (30, 10) in the parent, so this has to be the
    // same world point as above, whatever the child's content size.
    EXPECT_NEAR(centre.x, 100, 1e-3);
    EXPECT_NEAR(centre.y, 80, 1e-3);
    Vec2 ar = child->convertToNodeSpaceAR(centre);
    EXPECT_NEAR(ar.x, 0, 1e-3);
    EXPECT_NEAR(ar.y, 0, 1e-3);
}

TEST(NodeData, UserObjectIsHeldUntilTheNodeGoes) {
    long before = Object::liveObjects();
    {
        auto node = Node::create();
        node->setUserObject(Node::create());
        // The temporary reference is gone by now, so the one counted here is the node's own.
        EXPECT_EQ(node->getUserObject()->referenceCount(), 1);
        EXPECT_EQ(Object::liveObjects(), before + 2);
    }
    EXPECT_EQ(Object::liveObjects(), before);
}

TEST(NodeData, OpacityAndColourReachChildrenOnlyWhenCascading) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    child->setOpacity(200);
    parent->setOpacity(128);
    parent->setColor({255, 0, 0});
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // Switching the cascade on must reach children that are already there. Integer division gives
    // 25600 / 255 = 100 for the opacity, and white times the parent's red stays red.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 0}));
    auto late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128) << "a child added later follows too";
}

TEST(NodeData, TypeNameIsTheClassNameWithoutNamespace) {
    EXPECT_EQ(Node::create()->typeName(), "Node");
    EXPECT_EQ(Sprite::create()->typeName(), "Sprite");
    EXPECT_EQ(make<MyLayer>()->typeName(), "MyLayer");
}
