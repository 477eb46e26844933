// Each interval action against its formula: the value at 25, 50 and 100 % of its duration
// from a given start.

#include <functional>

#include "ActionTestFixture.h"
#include "engine/actions/Actions.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace engine::test {
namespace {

// Runs interval actions from a known start state and compares one property with the value their
// formula gives. Each table row builds its own target and action and names a reader for the
// property; a single parameterised test then steps the action to 25, 50 and 100 % and reads after
// each step. The separate tests at the end cover what a row cannot express: zero duration, moves
// that stack, when the start value is taken, overshoot and targets of the wrong type.
struct IntervalCase {
    const char* name;
    // A function rather than a finished node, because the table is initialised before any test
    // runs; each test so creates its own objects after SetUp.
    std::function<Ref<Node>()> makeTarget;  // the target in its start state
    std::function<Ref<ActionInterval>()> makeAction;
    // Yields a single number, so checking both axes of one action takes two rows.
    std::function<float(const Node&)> read;
    float at25, at50, at100;
};

Ref<Node> nodeAt(float x, float y) {
    auto node = Node::create();
    node->setPosition(x, y);
    return node;
}

Ref<Node> nodeWith(std::function<void(Node&)> setUp) {
    auto node = Node::create();
    setUp(*node);
    return node;
}

Ref<Node> progressAt(float percentage) {
    auto timer = ProgressTimer::create(Sprite::create());
    timer->setPercentage(percentage);
    return timer;
}

float posX(const Node& n) {
    return n.getPositionX();
}
// In the jump rows y is the straight path plus an arc of 4 * height * f * (1 - f), with f the
// progress within one hop. JumpTo at 25 % gives 50 * 0.25 + 4 * 10 * 0.25 * 0.75 = 20. With two
// hops, 25 % is already the top of the first, hence 40.
float posY(const Node& n) {
    return n.getPositionY();
}
float scaleX(const Node& n) {
    return n.getScaleX();
}
float scaleY(const Node& n) {
    return n.getScaleY();
}
// Compared without wrapping, so 360 and 0 count as different. From 350 to 10 the short way is +20,
// which gives 355 and 360 on the way and then exactly 10 at the end. A start of 725 is first
// brought down to 5, so the turn to 45 passes 15 and 25.
float rotation(const Node& n) {
    return n.getRotation();
}
float opacity(const Node& n) {
    return n.getOpacity();
}
float red(const Node& n) {
    return n.getColor().r;
}
float green(const Node& n) {
    return n.getColor().g;
}
// The cast is unchecked, so this reader fits only rows whose target comes from progressAt().
float percentage(const Node& n) {
    return static_cast<const ProgressTimer&>(n).getPercentage();
}

constexpr Color3B kRed{255, 0, 0};
constexpr Color3B kTeal{0, 200, 255};

// To actions list the end value itself, By actions a change from the start: ScaleBy 3 on a scale
// of 2 ends at 6 and passes 3 and 4. The mirrored row crosses 0 because scale is interpolated with
// its sign.
const IntervalCase kCases[] = {
    {"MoveTo x", [] { return nodeAt(10, 20); }, [] { return MoveTo::create(2, Vec2(110, 220)); },
     posX, 35, 60, 110},
    {"MoveTo y", [] { return nodeAt(10, 20); }, [] { return MoveTo::create(2, Vec2(110, 220)); },
     posY, 70, 120, 220},
    {"MoveBy y", [] { return nodeAt(10, 20); }, [] { return MoveBy::create(1, Vec2(100, -40)); },
     posY, 10, 0, -20},
    {"ScaleTo uniform", [] { return nodeWith([](Node& n) { n.setScale(1); }); },
     [] { return ScaleTo::create(1, 3); }, scaleX, 1.5f, 2, 3},
    {"ScaleTo per axis", [] { return nodeWith([](Node& n) { n.setScale(1); }); },
     [] { return ScaleTo::create(1, 2, 0.5f); }, scaleY, 0.875f, 0.75f, 0.5f},
    {"ScaleTo mirrored", [] { return nodeWith([](Node& n) { n.setScaleX(-1); }); },
     [] { return ScaleTo::create(1, 1, 1); }, scaleX, -0.5f, 0, 1},
    {"ScaleBy multiplies", [] { return nodeWith([](Node& n) { n.setScale(2); }); },
     [] { return ScaleBy::create(1, 3); }, scaleX, 3, 4, 6},
    {"RotateTo across 0 forward", [] { return nodeWith([](Node& n) { n.setRotation(350); }); },
     [] { return RotateTo::create(1, 10); }, rotation, 355, 360, 10},
    {"RotateTo across 0 back", [] { return nodeWith([](Node& n) { n.setRotation(10); }); },
     [] { return RotateTo::create(1, 350); }, rotation, 5, 0, 350},
    {"RotateTo negative", [] { return nodeWith([](Node& n) { n.setRotation(4); }); },
     [] { return RotateTo::create(0.1f, -4); }, rotation, 2, 0, -4},
    {"RotateTo from beyond a turn", [] { return nodeWith([](Node& n) { n.setRotation(725); }); },
     [] { return RotateTo::create(1, 45); }, rotation, 15, 25, 45},
    {"RotateBy full turn", [] { return nodeWith([](Node& n) { n.setRotation(30); }); },
     [] { return RotateBy::create(4, 360); }, rotation, 120, 210, 390},
    {"FadeIn from current", [] { return nodeWith([](Node& n) { n.setOpacity(0); }); },
     [] { return FadeIn::create(1); }, opacity, 64, 128, 255},
    {"FadeIn from half", [] { return nodeWith([](Node& n) { n.setOpacity(155); }); },
     [] { return FadeIn::create(1); }, opacity, 180, 205, 255},
    {"FadeOut from current", [] { return nodeWith([](Node& n) { n.setOpacity(200); }); },
     [] { return FadeOut::create(1); }, opacity, 150, 100, 0},
    {"FadeTo", [] { return nodeWith([](Node& n) { n.setOpacity(255); }); },
     [] { return FadeTo::create(0.5f, 100); }, opacity, 216, 178, 100},
    {"TintTo red", [] { return nodeWith([](Node& n) { n.setColor(kRed); }); },
     [] { return TintTo::create(1, 0, 200, 255); }, red, 191, 128, 0},
    {"TintTo green", [] { return nodeWith([](Node& n) { n.setColor(kRed); }); },
     [] { return TintTo::create(1, kTeal); }, green, 50, 100, 200},
    {"JumpBy one hop, x", [] { return nodeAt(0, 0); },
     [] { return JumpBy::create(1, Vec2(100, 0), 40, 1); }, posX, 25, 50, 100},
    {"JumpBy one hop, y", [] { return nodeAt(0, 0); },
     [] { return JumpBy::create(1, Vec2(100, 0), 40, 1); }, posY, 30, 40, 0},
    {"JumpBy two hops, y", [] { return nodeAt(0, 0); },
     [] { return JumpBy::create(1, Vec2(0, 0), 40, 2); }, posY, 40, 0, 0},
    {"JumpTo, y", [] { return nodeAt(0, 0); },
     [] { return JumpTo::create(2, Vec2(100, 50), 10, 1); }, posY, 20, 35, 50},
    {"ProgressTo down", [] { return progressAt(100); }, [] { return ProgressTo::create(60, 58); },
     percentage, 89.5f, 79, 58},
    {"ProgressTo up", [] { return progressAt(22.4f); }, [] { return ProgressTo::create(12, 100); },
     percentage, 41.8f, 61.2f, 100},
    {"DelayTime changes nothing", [] { return nodeAt(5, 5); }, [] { return DelayTime::create(1); },
     posX, 5, 5, 5},
};

class IntervalActionTable : public ActionTest,
                            public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalActionTable, ValueAtQuarterHalfAndEnd) {
    const IntervalCase& c = GetParam();
    Ref<Node> node = c.makeTarget();
    Ref<ActionInterval> action = c.makeAction();
    // Steps are fractions of the action's own duration, so rows lasting 0.1 s and 60 s are sampled
    // at the same progress.
    const float d = action->getDuration();
    run(*node, action);

    manager->update(d * 0.25f);
    EXPECT_NEAR(c.read(*node), c.at25, 1e-3) << "at 25 %";
    manager->update(d * 0.25f);
    EXPECT_NEAR(c.read(*node), c.at50, 1e-3) << "at 50 %";
    manager->update(d * 0.5f);
    EXPECT_NEAR(c.read(*node), c.at100, 1e-3) << "at 100 %";
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u) << "done at its end";
}

INSTANTIATE_TEST_SUITE_P(Actions, IntervalActionTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "MoveTo x" becomes "MoveTo_x". Rows must still differ after this
                             // replacement.
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // isalnum is undefined for negative values other than EOF, which
                                 // a plain char can hold, hence the cast.
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST_F(ActionTest, ZeroDurationIntervalReachesItsEndOnTheFirstStep) {
    auto node = Node::create();
    node->setOpacity(0);
    run(*node, FadeIn::create(0));
    // Elapsed time over duration would be 0 / 0 here, so the action has to go straight to its end
    // value.
    manager->update(0);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, MovesStackWithOtherPositionChanges) {
    auto node = nodeAt(0, 0);
    run(*node, MoveBy::create(1, {100, 0}));
    // Both moves write the same position, so each must add its own change to the current value;
    // writing start plus progress would erase the other's share.
    run(*node, MoveBy::create(1, {0, 50}));
    manager->update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 25, 1e-3);

    node->setPosition(node->getPosition() + Vec2{1000, 0});  // a drag while it moves
    // The drag took x from 50 to 1050, and the remaining half of the move adds 50 without pulling
    // the node back to its old path.
    manager->update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 1100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
}

TEST_F(ActionTest, ToTakesItsStartWhenItStartsNotWhenCreated) {
    auto node = nodeAt(0, 0);
    auto move = MoveTo::create(1, {100, 0});
    // Moved after the action was created but before it runs: halfway from 80 to 100 is 90, while a
    // start taken at creation would give 50.
    node->setPosition(80, 0);
    run(*node, move);
    manager->update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 90, 1e-3);
}

TEST_F(ActionTest, FadeClampsWhenAnEaseOvershoots) {
    auto node = Node::create();
    node->setOpacity(200);
    // This ease reaches about 1.088 halfway, which asks for an opacity of 200 + 55 * 1.088, about
    // 260, so the value must be clamped to 255.
    run(*node, EaseBackOut::create(FadeTo::create(1, 255)));
    for (int i = 0; i < 60; ++i) {
        manager->update(kFrame);
        ASSERT_GE(node->getOpacity(), 200) << "an overshoot past 255 must not wrap to 0";
    }
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionTest, ProgressToOnANodeThatIsNoProgressTimerIsLoggedAndHarmless) {
    auto node = nodeAt(3, 4);
    // A plain node has no percentage to change, so the action must report that and leave the
    // position as it was.
    run(*node, ProgressTo::create(1, 50));
    manager->update(1);
    EXPECT_TRUE(logged("not a progress timer"));
    EXPECT_EQ(node->getPosition(), (Vec2{3, 4}));
}

}  // namespace
}  // namespace engine::test
