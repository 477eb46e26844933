/*
 * Checks when a handful of rectangles together cover an area that starts at the origin. Each check
 * adds rectangles to a cover and then asks about a 100 by 60 area; the cover remembers what was
 * added until it is reset.
 */
#include "engine/render/RectCover.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

TEST(RectCover, CoveredOnlyWhenTheRectanglesLeaveNoGap) {
    struct Case {
        const char* name;
        std::vector<Rect> rects;
        bool covered;
    };
    // Rectangles are x, y, width, height. The halves that meet span -50 to 50 and 50 to 150, so a
    // shared edge is no gap, whereas a strip 0.01 wide between 50 and 50.01 is.
    const Case cases[] = {
        {"nothing", {}, false},
        {"exactly the area", {{0, 0, 100, 60}}, true},
        {"larger than the area", {{-20, -5, 200, 100}}, true},
        {"a hair short", {{0, 0, 99.99f, 60}}, false},
        {"two halves meeting", {{-50, 0, 100, 60}, {50, 0, 100, 60}}, true},
        {"two halves with a gap", {{0, 0, 50, 60}, {50.01f, 0, 50, 60}}, false},
        {"top and bottom bands", {{0, 30, 100, 30}, {0, 0, 100, 30}}, true},
        {"overlapping stripes", {{0, 0, 40, 60}, {30, 0, 40, 60}, {60, 0, 40, 60}}, true},
        {"three corners of four", {{0, 0, 50, 30}, {50, 0, 50, 30}, {0, 30, 50, 30}}, false},
        {"four quarters",
         {{0, 0, 50, 30}, {50, 0, 50, 30}, {0, 30, 50, 30}, {50, 30, 50, 30}},
         true},
        {"beside the area", {{100, 0, 100, 60}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new cover for each case, since added rectangles accumulate.
        RectCover cover;
        for (const Rect& r : c.rects)
            cover.add(r);
        EXPECT_EQ(cover.covers({100, 60}), c.covered);
    }
}

TEST(RectCover, RectanglesBeyondTheFewKeptNeverCountAndResetStartsAgain) {
    RectCover cover;
    // Uses up every slot, so the full-size rectangle added next is ignored although it would cover
    // the area alone.
    for (int i = 0; i < RectCover::kMaxRects; ++i)
        cover.add({float(i), 0, 1, 1});  // small ones, covering nothing
    cover.add({0, 0, 100, 60});
    EXPECT_FALSE(cover.covers({100, 60}));
    cover.reset();
    cover.add({0, 0, 100, 60});
    EXPECT_TRUE(cover.covers({100, 60}));
}
