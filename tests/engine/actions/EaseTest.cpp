// Each ease bends a move's progress by its standard curve; the expected values are the
// curves' own numbers at 25 and 50 %, and every ease ends exactly at the target.

#include <functional>

#include "ActionTestFixture.h"
#include "engine/actions/Ease.h"
#include "engine/actions/MoveTo.h"

namespace engine::test {
namespace {

// Runs a two-second move from x 100 to 300 through each ease in a table and samples it at a
// quarter, at half and at the end. A row wraps the plain move in its ease and gives the eased
// progress for the first two samples, which the test turns into a position as 100 + 200 *
// progress. The end needs no column, since every curve must finish at 300.
struct EaseCase {
    const char* name;
    std::function<Ref<ActionInterval>(Ref<ActionInterval>)> wrap;
    // Values above 1 are overshoots: 1.087697 puts the node at about 317.5, beyond the target.
    float at25, at50;  // eased progress
};

// In the power eases a rate of 3 gives 0.25^3 = 0.015625 for In, and a rate of 2 gives 0.25^(1/2)
// = 0.5 for Out.
const EaseCase kEases[] = {
    {"In_rate2", [](auto a) { return EaseIn::create(a, 2); }, 0.0625f, 0.25f},
    {"In_rate3", [](auto a) { return EaseIn::create(a, 3); }, 0.015625f, 0.125f},
    {"Out_rate2", [](auto a) { return EaseOut::create(a, 2); }, 0.5f, 0.707107f},
    {"InOut_rate2", [](auto a) { return EaseInOut::create(a, 2); }, 0.125f, 0.5f},
    {"ExponentialIn", [](auto a) { return EaseExponentialIn::create(a); }, 0.005524f, 0.03125f},
    {"ExponentialOut", [](auto a) { return EaseExponentialOut::create(a); }, 0.823223f, 0.96875f},
    {"SineIn", [](auto a) { return EaseSineIn::create(a); }, 0.076120f, 0.292893f},
    {"SineOut", [](auto a) { return EaseSineOut::create(a); }, 0.382683f, 0.707107f},
    {"SineInOut", [](auto a) { return EaseSineInOut::create(a); }, 0.146447f, 0.5f},
    {"ElasticOut_default", [](auto a) { return EaseElasticOut::create(a); }, 0.911612f, 1.015625f},
    {"ElasticOut_period045", [](auto a) { return EaseElasticOut::create(a, 0.45f); }, 1.166116f,
     0.976061f},
    {"BackOut", [](auto a) { return EaseBackOut::create(a); }, 0.817410f, 1.087697f},
    {"BounceOut", [](auto a) { return EaseBounceOut::create(a); }, 0.472656f, 0.765625f},
};

class EaseTable : public ActionTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseTable, BendsAMoveByTheStandardCurve) {
    const EaseCase& c = GetParam();
    auto node = Node::create();
    node->setPosition(100, 0);
    auto eased = c.wrap(MoveTo::create(2, {300, 0}));
    // The steps of 0.5, 0.5 and 1 s are 25, 50 and 100 % only if wrapping keeps the duration at 2
    // s.
    ASSERT_FLOAT_EQ(eased->getDuration(), 2);
    run(*node, eased);

    manager->update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100 + 200 * c.at25, 2e-3) << "at 25 %";
    manager->update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100 + 200 * c.at50, 2e-3) << "at 50 %";
    manager->update(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 300) << "at 100 %";
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Actions, EaseTable, ::testing::ValuesIn(kEases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
