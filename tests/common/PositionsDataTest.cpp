// The positions files of spot the difference (y from the top, a bad triple skipped) and of the
// hidden picture (y from the bottom, one bad value spoils the file): reading and writing.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/PositionsData.h"

namespace {

using common::PositionsData;
using YAxis = PositionsData::YAxis;
using Strictness = PositionsData::Strictness;
// The window height that y is turned around in: a y of 20 from one edge is 614 - 20 = 594 from the
// other. It is a float to match the circles that read() gives back.
constexpr float kHeight = 614;

struct ReadCase {
    const char* name;
    const char* json;
    YAxis yAxis;
    Strictness strictness;
    std::vector<PositionsData::Circle> circles;  // y up
    // Independent of the circles: a file can yield some and still report a problem, as
    // LeftOverNumbersDropped does.
    bool reportsProblem;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase; without it a failing case is printed as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr YAxis kTop = YAxis::FromTop, kBottom = YAxis::FromBottom;
constexpr Strictness kSkip = Strictness::SkipBadTriples, kWhole = Strictness::WholeFileOnly;

class PositionsDataReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PositionsDataReadTest, GivesTheCirclesTheRulesAllow) {
    const ReadCase& c = GetParam();
    const PositionsData::Reading reading =
        PositionsData::read(c.json, c.yAxis, c.strictness, kHeight);
    // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(reading.circles.size(), c.circles.size());
    for (size_t i = 0; i < c.circles.size(); ++i) {
        EXPECT_FLOAT_EQ(reading.circles[i].x, c.circles[i].x) << i;
        EXPECT_FLOAT_EQ(reading.circles[i].y, c.circles[i].y) << i;
        EXPECT_FLOAT_EQ(reading.circles[i].radius, c.circles[i].radius) << i;
    }
    // Only whether a problem is reported is compared; its wording is free to change and is printed
    // on failure.
    EXPECT_EQ(!reading.problem.empty(), c.reportsProblem) << reading.problem;
}

// A bad value costs its whole triple under kSkip: in [1,"a",3,7,8,9] reading resumes at 7, giving
// y = 614 - 8 = 606. Under kWhole it costs every circle, yet an incomplete last triple does not:
// [1,2,3,4,5] keeps the first circle and reports the rest. The case names become test names, so
// they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, PositionsDataReadTest,
    ::testing::Values(
        ReadCase{"FromTopTurnsYAround",
                 R"({"data":[10,20,30,400,500,45]})",
                 kTop,
                 kSkip,
                 {{10, 594, 30}, {400, 114, 45}},
                 false},
        ReadCase{
            "FromBottomKeepsY", R"({"data":[10,20,30]})", kBottom, kWhole, {{10, 20, 30}}, false},
        ReadCase{"SkipKeepsRealNumbers",
                 R"({"data":[1.5,2.5,3.5]})",
                 kTop,
                 kSkip,
                 {{1.5f, 611.5f, 3.5f}},
                 false},
        ReadCase{
            "WholeRejectsRealNumbers", R"({"data":[1,2,3,1.5,2,3]})", kBottom, kWhole, {}, true},
        ReadCase{"SkipLeavesOutABadTriple",
                 R"({"data":[1,"a",3,7,8,9]})",
                 kTop,
                 kSkip,
                 {{7, 606, 9}},
                 true},
        ReadCase{
            "WholeRejectsABadValue", R"({"data":[1,2,3,7,null,9]})", kBottom, kWhole, {}, true},
        ReadCase{"LeftOverNumbersDropped",
                 R"({"data":[1,2,3,4,5]})",
                 kBottom,
                 kWhole,
                 {{1, 2, 3}},
                 true},
        ReadCase{"EmptyData", R"({"data":[]})", kTop, kSkip, {}, false},
        ReadCase{"NotJson", "{data:[1,2,3", kTop, kSkip, {}, true},
        ReadCase{"NotAnObject", "[1,2,3]", kBottom, kWhole, {}, true},
        ReadCase{"NoDataArray", R"({"data":"1,2,3"})", kTop, kSkip, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PositionsDataWriteTest, WritesEachYAxisAndReadsBackTheSameCircles) {
    // Drawn circles have y from the top, so the kTop text repeats these numbers while kBottom
    // turns 500 into 114.
    const std::vector<PositionsData::DrawnCircle> drawn = {{10, 20, 30}, {400, 500, 45}};
    struct Case {
        YAxis yAxis;
        const char* text;
    } cases[] = {{kTop, "{\"data\":[10,20,30,400,500,45]}\n"},
                 {kBottom, "{\"data\":[10,594,30,400,114,45]}\n"}};
    for (const Case& c : cases) {
        const std::string text = PositionsData::write(drawn, c.yAxis, 614);
        EXPECT_EQ(text, c.text);
        // The strict rule serves for both axes, so one non-integer in the written text would lose
        // every circle.
        const PositionsData::Reading reading = PositionsData::read(text, c.yAxis, kWhole, kHeight);
        ASSERT_EQ(reading.circles.size(), drawn.size());
        for (size_t i = 0; i < drawn.size(); ++i) {  // in the game's y, whichever way the file runs
            EXPECT_FLOAT_EQ(reading.circles[i].x, static_cast<float>(drawn[i].x));
            // The same value is expected for both axes: 20 is turned into 594 by read() for kTop
            // and by write() for kBottom.
            EXPECT_FLOAT_EQ(reading.circles[i].y, kHeight - static_cast<float>(drawn[i].y));
            EXPECT_FLOAT_EQ(reading.circles[i].radius, static_cast<float>(drawn[i].radius));
        }
    }
    // No circles still gives a complete object with an empty array, which the EmptyData case reads
    // without a problem.
    EXPECT_EQ(PositionsData::write({}, kTop, 614), "{\"data\":[]}\n");
}

}  // namespace
