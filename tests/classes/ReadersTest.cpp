// The string-table and strings-file readers: well-formed, odd and broken input.

#include <gtest/gtest.h>

#include <fstream>

#include "Classes/GameStrings.h"
#include "Classes/StringTable.h"
#include "harness/Harness.h"

using Map = StringTable::Map;

// Each case is compared as a whole map, so a stray entry fails as surely as a missing one. Broken
// or foreign input gives an empty map, which a caller cannot tell from a table without entries.
TEST(StringTable, ReadsKeyValuePairsOfAnyValueElement) {
    struct Case {
        const char* name;
        const char* xml;
        Map expected;
    };
    // A key with an empty element is kept with the value "", while a last key with no element
    // after it is left out. In the broken case the pair before the error is not handed back
    // either.
    const Case cases[] = {
        {"plist",
         "<plist><dict><key>no</key><string>No</string><key>yes</key><string>Yes</string>"
         "</dict></plist>",
         {{"no", "No"}, {"yes", "Yes"}}},
        {"bare dict", "<dict><key>a</key><string>1</string></dict>", {{"a", "1"}}},
        {"any value element",
         "<dict><key>a</key><text>x</text><key>b</key><integer>2</integer></dict>",
         {{"a", "x"}, {"b", "2"}}},
        {"later duplicate wins",
         "<dict><key>a</key><string>1</string><key>a</key><string>2</string></dict>",
         {{"a", "2"}}},
        {"escapes and CDATA",
         "<dict><key>k</key><string>a &amp; b</string><key>c</key>"
         "<string><![CDATA[<x>]]></string></dict>",
         {{"k", "a & b"}, {"c", "<x>"}}},
        {"reading starts at the first key",
         "<dict><string>lost</string><key>a</key><string>1</string></dict>",
         {{"a", "1"}}},
        {"key without value is dropped",
         "<dict><key>a</key><string>1</string><key>b</key></dict>",
         {{"a", "1"}}},
        {"empty value", "<dict><key>a</key><string/></dict>", {{"a", ""}}},
        {"no dict", "<plist><array/></plist>", {}},
        {"broken XML", "<dict><key>a</key><string>1</dict>", {}},
        {"not XML", "{\"a\": 1}", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringTable::parse(c.xml), c.expected) << c.name;
    }
}

TEST(StringTable, LoadsTheSharedTableAndGivesNothingForAMissingFile) {
    test::Harness h;
    Map table = StringTable::load("strings_game_en.xml");
    // Looking up an absent key would give an empty string, so this checks that the key is there
    // too.
    EXPECT_FALSE(table["ask_exit"].empty());
    EXPECT_EQ(table["no"], "No");
    EXPECT_EQ(table["yes"], "Yes");
    EXPECT_TRUE(StringTable::load("strings_game_xx.xml").empty());
}

TEST(GameStrings, ReadsTextsAndFacePlacements) {
    auto strings = GameStrings::parse(
        R"({"opText":"Hi","edText":"Bye","opVal":[210,420,150,0,1],)"
        R"("opSubVal":[820.5,430.25,-140.9,12.7,2.2],"edVal":[850,440,160,-10,1]})");
    // An assertion, because the lines below dereference the result.
    ASSERT_TRUE(strings);
    EXPECT_EQ(strings->opText, "Hi");
    EXPECT_EQ(strings->edText, "Bye");
    ASSERT_TRUE(strings->opSubVal);
    // The array order is x, distance from the top, width, rotation, index. The first two keep
    // their fractions, the other three become integers.
    EXPECT_FLOAT_EQ(strings->opSubVal->x, 820.5f);
    EXPECT_FLOAT_EQ(strings->opSubVal->yFromTop, 430.25f);
    // Rounding down would give -141 here.
    EXPECT_EQ(strings->opSubVal->width, -140);  // truncated toward zero
    EXPECT_EQ(strings->opSubVal->rotation, 12);
    EXPECT_EQ(strings->opSubVal->index, 2);
    ASSERT_TRUE(strings->edVal);
    EXPECT_EQ(strings->edVal->rotation, -10);
}

// There are two levels of failure: text that is not a JSON object gives no result at all, while an
// object with an unusable array still gives a result, only without that placement. One element of
// the wrong type, such as "3" in quotes, discards the whole array.
TEST(GameStrings, AbsentOrUnusableParts) {
    struct Case {
        const char* name;
        const char* json;
        bool parsed, hasEdVal;
    };
    const Case cases[] = {
        {"missing arrays", R"({"opText":"a"})", true, false},
        {"short array", R"({"edVal":[1,2,3]})", true, false},
        {"not numbers", R"({"edVal":[1,2,"3",4,5]})", true, false},
        {"not an array", R"({"edVal":5})", true, false},
        {"huge numbers clamp", R"({"edVal":[1,2,1e300,-1e300,3]})", true, true},
        {"bad JSON", R"({"edVal":[1,2,3,4,5])", false, false},
        {"not an object", R"([1,2,3])", false, false},
        {"empty", "", false, false},
    };
    for (const Case& c : cases) {
        auto strings = GameStrings::parse(c.json);
        EXPECT_EQ(strings.has_value(), c.parsed) << c.name;
        if (strings) {
            EXPECT_EQ(strings->edVal.has_value(), c.hasEdVal) << c.name;
        }
    }
    // 1e300 does not fit an int, and converting it unclamped would be undefined behaviour in C++.
    auto huge = GameStrings::parse(R"({"edVal":[1,2,1e300,-1e300,3]})");
    EXPECT_EQ(huge->edVal->width, INT_MAX);
    EXPECT_EQ(huge->edVal->rotation, INT_MIN);
    // A number where a text belongs reads as an empty text and does not fail the parse.
    auto texts = GameStrings::parse(R"({"opText":5})");
    EXPECT_EQ(texts->opText, "");
}

TEST(GameStrings, MissingFileGivesNothing) {
    test::Harness h;
    EXPECT_FALSE(GameStrings::load("game3_9_en/strings.json"));
    // Shows that loading works here at all, so the failure above is due to the missing file.
    EXPECT_TRUE(GameStrings::load("game3_1_en/strings.json"));
}
