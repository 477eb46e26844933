// The sheet table as the game reads it: every sheet's size, and the first and last sticker of
// each with its bar place and its target, both measured from the top of the window.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Classes/games/StickerInfo.h"

using engine::Ref;
using engine::Vec2;

namespace {

// What is expected of one sheet: its letter, its number of stickers, and the first and last of
// them with bar x, target x and the target's distance below the top of the window.
struct Row {
    char sheet;
    int count;
    char first;
    int firstBarX, firstX, firstBelow;
    char last;
    int lastBarX, lastX, lastBelow;
};

// Written from the sheet list by hand, apart from the table the game uses.
constexpr Row kRows[] = {
    {'a', 6, 'b', 201, 130, 361, 'd', 817, 294, 399},
    {'b', 6, 'f', 216, 277, 108, 'g', 823, 814, 254},
    {'c', 5, 'e', 251, 529, 325, 'f', 755, 359, 275},
    {'d', 5, 'b', 238, 470, 237, 'f', 766, 694, 276},
    {'e', 6, 'e', 213, 886, 345, 'd', 823, 507, 195},
    {'f', 6, 'd', 154, 884, 109, 'f', 899, 112, 199},
    {'g', 7, 'd', 200, 525, 98, 'c', 839, 383, 201},
    {'h', 6, 'g', 259, 268, 372, 'e', 776, 113, 344},
    {'i', 6, 'g', 248, 824, 334, 'f', 768, 458, 315},
    {'j', 7, 'f', 193, 359, 360, 'b', 832, 597, 349},
    {'k', 7, 'f', 237, 580, 362, 'e', 807, 285, 215},
    {'l', 7, 'c', 140, 190, 132, 'g', 896, 396, 107},
    {'m', 7, 'c', 103, 129, 314, 'f', 917, 377, 398},
    {'n', 7, 'd', 176, 452, 214, 'b', 871, 260, 327},
    {'o', 7, 'e', 163, 651, 282, 'f', 867, 840, 131},
    {'p', 6, 'c', 174, 924, 363, 'f', 828, 606, 370},
    {'q', 6, 'f', 222, 594, 407, 'e', 828, 881, 368},
    {'r', 7, 'd', 184, 947, 332, 'f', 821, 574, 204},
    {'s', 7, 'd', 183, 787, 373, 'e', 827, 305, 219},
};

// Makes the expected point from a table x and a y already turned to count upwards.
Vec2 at(int x, float y) {
    return {static_cast<float>(x), y};
}

// The parameter is the window height that the places are computed from.
class StickerInfoTable : public ::testing::TestWithParam<float> {};

TEST_P(StickerInfoTable, EverySheetHasItsStickersAtTheirPlacesBelowTheTop) {
    const float height = GetParam();
    std::vector<Ref<StickerInfo>> sheets = StickerInfo::createAll(height);
    // Sheets and rows are paired by index, so a different number has to stop the test before the
    // loop.
    ASSERT_EQ(sheets.size(), std::size(kRows));
    for (size_t i = 0; i < sheets.size(); ++i) {
        const Row& row = kRows[i];
        const StickerInfo& info = *sheets[i];
        SCOPED_TRACE(testing::Message() << "sheet " << row.sheet);
        EXPECT_EQ(info.sheetLetter, row.sheet);
        // The count must be right before it is used to index the last sticker below.
        ASSERT_EQ(info.count, row.count);
        const int last = info.count - 1;
        EXPECT_EQ(info.stickerLetters[0], row.first);
        EXPECT_EQ(info.stickerLetters[last], row.last);
        // The bar lies 557 below the top: y is 57 in a window 614 high and 211 in one 768 high.
        EXPECT_EQ(info.barPositions[0], at(row.firstBarX, height - 557));
        EXPECT_EQ(info.barPositions[last], at(row.lastBarX, height - 557));
        // For sheet a the first target is 361 below the top, so y is 253 at height 614 and 407 at
        // 768.
        EXPECT_EQ(info.targetPositions[0],
                  at(row.firstX, height - static_cast<float>(row.firstBelow)));
        EXPECT_EQ(info.targetPositions[last],
                  at(row.lastX, height - static_cast<float>(row.lastBelow)));

        // The table covers only the two ends; this loop checks the stickers between them for bar
        // height, order and letter.
        std::set<char> letters;
        for (int j = 0; j < info.count; ++j) {
            EXPECT_EQ(info.barPositions[j].y, height - 557);
            // Bar places run strictly from left to right; the first sticker has no neighbour to
            // compare with.
            if (j > 0) {
                EXPECT_GT(info.barPositions[j].x, info.barPositions[j - 1].x);
            }
            EXPECT_GE(info.stickerLetters[j], 'b');
            EXPECT_LE(info.stickerLetters[j], 'h');
            letters.insert(info.stickerLetters[j]);
        }
        // A set drops repeats, so a repeated letter makes it smaller than the count. The range b
        // to h has seven letters, just enough for the largest sheets.
        EXPECT_EQ(letters.size(), static_cast<size_t>(info.count)) << "a letter twice";
    }
}

// Two heights show that the places follow the window's top and are not fixed for one size.
INSTANTIATE_TEST_SUITE_P(WindowHeights, StickerInfoTable, ::testing::Values(614.0f, 768.0f));

}  // namespace
