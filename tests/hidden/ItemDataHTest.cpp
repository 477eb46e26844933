// The data file reader of the hidden-picture game and the hit test of one thing.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Classes/games/ItemDataH.h"

namespace {

// The items and the problem flag are separate expectations because a read can give both: seven
// numbers yield two things and a report about the odd one.
struct ReadCase {
    const char* name;
    const char* json;
    std::vector<ItemDataH> items;
    bool reportsProblem;
};

// GoogleTest finds this through the namespace of ReadCase and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemDataHReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ItemDataHReadTest, ReadsWholeTriplesOfIntegersOnly) {
    // Starts out non-empty, so a good read passes only if readList clears the text itself.
    std::string problem = "left over";
    const std::vector<ItemDataH> items = ItemDataH::readList(GetParam().json, problem);
    EXPECT_EQ(items, GetParam().items);
    EXPECT_EQ(!problem.empty(), GetParam().reportsProblem) << problem;
}

// A list of the wrong length keeps its whole triples, but a value of the wrong type empties the
// result: in AReal even the complete 1, 2, 3 ahead of the 5.5 is lost. An empty array is no
// problem, while an empty text is.
INSTANTIATE_TEST_SUITE_P(
    Files, ItemDataHReadTest,
    ::testing::Values(
        ReadCase{"TwoTriples",
                 R"({"data":[100,200,30, 400,500,45]})",
                 {{100, 200, 30}, {400, 500, 45}},
                 false},
        ReadCase{"OtherMembersIgnored",
                 R"({"name":"park","data":[1,2,3],"x":[1.5]})",
                 {{1, 2, 3}},
                 false},
        ReadCase{"NegativeIntegers", R"({"data":[-5,20,10]})", {{-5, 20, 10}}, false},
        ReadCase{"EmptyData", R"({"data":[]})", {}, false},
        ReadCase{
            "LengthSevenKeepsTwo", R"({"data":[1,2,3,4,5,6,7]})", {{1, 2, 3}, {4, 5, 6}}, true},
        ReadCase{"LengthTwoKeepsNone", R"({"data":[1,2]})", {}, true},
        ReadCase{"NoData", R"({"items":[1,2,3]})", {}, true},
        ReadCase{"DataNotAnArray", R"({"data":"1,2,3"})", {}, true},
        ReadCase{"NotAnObject", R"([1,2,3])", {}, true},
        ReadCase{"BadJson", R"({"data":[1,2,3)", {}, true}, ReadCase{"EmptyText", "", {}, true},
        ReadCase{"AReal", R"({"data":[1,2,3, 4,5.5,6]})", {}, true},
        ReadCase{"AString", R"({"data":[1,"2",3]})", {}, true},
        ReadCase{"ABoolean", R"({"data":[1,2,true]})", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct HitCase {
    engine::Vec2 touch;
    bool hits;
};

// Names the touch point in a failure, as these cases carry no name of their own.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << "(" << c.touch.x << ", " << c.touch.y << ")";
}

class ItemDataHHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(ItemDataHHitTest, FindsOnlyStrictlyInsideTheRadius) {
    // A centre at (100, 200) and a radius of 50 keep the distances below easy to work out by hand.
    const ItemDataH item{100, 200, 50};
    EXPECT_EQ(item.isHitBy(GetParam().touch), GetParam().hits);
}

// The rim itself is a miss. (129, 239) is 29 and 39 away, 841 + 1521 = 2362 against 2500, so it
// hits. (140, 240) is only 40 away on each axis, but 1600 + 1600 = 3200 is outside, which rules
// out a square test.
INSTANTIATE_TEST_SUITE_P(Distances, ItemDataHHitTest,
                         ::testing::Values(HitCase{{100, 200}, true}, HitCase{{149.5f, 200}, true},
                                           HitCase{{150, 200}, false}, HitCase{{100, 150}, false},
                                           HitCase{{130, 240},
                                                   false},  // 30-40-50: exactly the radius
                                           HitCase{{129, 239}, true}, HitCase{{140, 240}, false}));

}  // namespace
