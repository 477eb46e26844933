// Reading a pair's data file: triples in file order, y measured from the top, and the
// damaged files that must give a pair without differences rather than a crash.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/games/ItemData.h"

namespace {

struct Circle {
    float x, y, radius;
};

struct FileCase {
    const char* name;
    const char* json;
    std::vector<Circle> expected;  // picture height 614, y up
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemDataFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(ItemDataFileTest, ReadsCompleteNumericTriplesWithTheYFlipped) {
    const auto items = ItemData::listFromJson(GetParam().json, 614);
    ASSERT_EQ(items.size(), GetParam().expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_FLOAT_EQ(items[i]->x, GetParam().expected[i].x) << i;
        EXPECT_FLOAT_EQ(items[i]->y, GetParam().expected[i].y) << i;
        EXPECT_FLOAT_EQ(items[i]->radius, GetParam().expected[i].radius) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ItemDataFileTest,
    ::testing::Values(
        FileCase{"TwoTriplesInOrder",
                 R"({"data":[10,20,30,400,500,45]})",
                 {{10, 594, 30}, {400, 114, 45}}},
        FileCase{"OtherMembersIgnored", R"({"name":"x","data":[1,2,3],"more":[4]})", {{1, 612, 3}}},
        FileCase{"IncompleteLastTriple", R"({"data":[1,2,3,4,5]})", {{1, 612, 3}}},
        FileCase{"RealNumbers", R"({"data":[1.5,2.5,3.5]})", {{1.5f, 611.5f, 3.5f}}},
        FileCase{"TripleWithAStringSkipped", R"({"data":[1,"a",3,7,8,9]})", {{7, 606, 9}}},
        FileCase{"EmptyText", "", {}}, FileCase{"NotJson", "{data:[1,2,3", {}},
        FileCase{"NotAnObject", "[1,2,3]", {}}, FileCase{"NoDataMember", R"({"date":[1,2,3]})", {}},
        FileCase{"DataNotAnArray", R"({"data":"1,2,3"})", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemDataTest, AHitIsStrictlyCloserThanTheRadius) {
    const ItemData d(100, 200, 50);
    EXPECT_TRUE(d.isHitBy({100, 200}));
    EXPECT_TRUE(d.isHitBy({149.9f, 200}));
    EXPECT_FALSE(d.isHitBy({150, 200}));
    EXPECT_FALSE(d.isHitBy({136, 236}));  // the corner of the square around the circle
}

}  // namespace
