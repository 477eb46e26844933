/*
 * Checks how browser mouse and finger events become touches in the game's design coordinates, with
 * small ids in place of the browser's own. The mapper needs the design size and the canvas size
 * before it can convert a position. Each event call returns whether the event counts as a touch
 * and fills in the last argument when it does. Mouse and fingers share one set of ids, and presses
 * are remembered between calls, so the order of calls within a test matters.
 */
#include "host/web/WebTouchMapper.h"

#include <gtest/gtest.h>

namespace {

using host::WebTouchMapper;
using Phase = WebTouchMapper::Touch::Phase;

// A canvas of half the design size: positions scale by two, y turns upwards.
WebTouchMapper halfSizeCanvas() {
    WebTouchMapper mapper({1024, 614});
    mapper.setCanvasSize(512, 307);
    return mapper;
}

TEST(WebTouchMapperTest, CanvasPositionsBecomeDesignPointsWithYUp) {
    WebTouchMapper mapper = halfSizeCanvas();
    struct Case {
        float x, y;
        // The canvas's top left corner maps to the top of the design, y 614. For the middle point,
        // x is 256 * 2 = 512 and y is 614 - 153.5 * 2 = 307.
        engine::Vec2 design;
    } cases[] = {{0, 0, {0, 614}}, {512, 307, {1024, 0}}, {256, 153.5f, {512, 307}}};
    for (const Case& c : cases) {
        engine::Vec2 at = mapper.toDesign(c.x, c.y);
        EXPECT_FLOAT_EQ(at.x, c.design.x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(at.y, c.design.y) << c.x << "," << c.y;
    }
}

TEST(WebTouchMapperTest, TheMouseIsTouchZeroOnlyWhileItsButtonIsDown) {
    WebTouchMapper mapper = halfSizeCanvas();
    WebTouchMapper::Touch touch;
    EXPECT_FALSE(mapper.mouse(Phase::Moved, 10, 10, touch));  // hovering is no touch
    EXPECT_FALSE(mapper.mouse(Phase::Ended, 10, 10, touch));
    ASSERT_TRUE(mapper.mouse(Phase::Began, 10, 10, touch));
    EXPECT_EQ(touch.id, 0);
    EXPECT_FALSE(mapper.mouse(Phase::Began, 10, 10, touch));  // a second press while down
    ASSERT_TRUE(mapper.mouse(Phase::Moved, 20, 10, touch));
    // Canvas x 20 doubles to design x 40.
    EXPECT_FLOAT_EQ(touch.location.x, 40);
    ASSERT_TRUE(mapper.mouse(Phase::Ended, 20, 10, touch));
    EXPECT_EQ(touch.phase, Phase::Ended);
    // The release ended the press, so later movement is hovering again.
    EXPECT_FALSE(mapper.mouse(Phase::Moved, 30, 10, touch));
}

TEST(WebTouchMapperTest, FingersTakeTheLowestFreeIdsInTheOrderTheyWentDown) {
    WebTouchMapper mapper = halfSizeCanvas();
    WebTouchMapper::Touch touch;
    // The browser's identifiers are arbitrary numbers.
    ASSERT_TRUE(mapper.finger(Phase::Began, 17, 0, 0, touch));
    EXPECT_EQ(touch.id, 0);
    ASSERT_TRUE(mapper.finger(Phase::Began, 4, 0, 0, touch));
    EXPECT_EQ(touch.id, 1);
    ASSERT_TRUE(mapper.finger(Phase::Began, 99, 0, 0, touch));
    EXPECT_EQ(touch.id, 2);
    ASSERT_TRUE(mapper.finger(Phase::Ended, 17, 0, 0, touch));
    // The ending touch still reports the id it held; the id becomes free only for later presses.
    EXPECT_EQ(touch.id, 0);
    ASSERT_TRUE(mapper.finger(Phase::Moved, 99, 0, 0, touch));
    // A finger keeps its id until it lifts: 99 stays on 2 although 0 is now free.
    EXPECT_EQ(touch.id, 2);
    ASSERT_TRUE(mapper.finger(Phase::Began, 5, 0, 0, touch));
    EXPECT_EQ(touch.id, 0);  // the first finger's id is free again
}

TEST(WebTouchMapperTest, UnknownFingersAndRepeatedDownsAreIgnored) {
    WebTouchMapper mapper = halfSizeCanvas();
    WebTouchMapper::Touch touch;
    EXPECT_FALSE(mapper.finger(Phase::Moved, 3, 0, 0, touch));
    EXPECT_FALSE(mapper.finger(Phase::Ended, 3, 0, 0, touch));
    ASSERT_TRUE(mapper.finger(Phase::Began, 3, 0, 0, touch));
    // A second down for a finger already held is refused, so one finger cannot occupy two ids.
    EXPECT_FALSE(mapper.finger(Phase::Began, 3, 0, 0, touch));
}

TEST(WebTouchMapperTest, AFingerAndTheMouseNeverShareAnId) {
    WebTouchMapper mapper = halfSizeCanvas();
    WebTouchMapper::Touch touch;
    ASSERT_TRUE(mapper.mouse(Phase::Began, 0, 0, touch));
    ASSERT_TRUE(mapper.finger(Phase::Began, 8, 0, 0, touch));
    // The mouse holds 0, so the finger gets the next free id.
    EXPECT_EQ(touch.id, 1);
    ASSERT_TRUE(mapper.mouse(Phase::Ended, 0, 0, touch));
    // With finger 8 on id 1, id 0 is free for the mouse again; while a finger holds 0 it is not.
    ASSERT_TRUE(mapper.finger(Phase::Began, 9, 0, 0, touch));
    EXPECT_EQ(touch.id, 0);
    // The mouse takes id 0 or nothing: with finger 9 on 0 and finger 8 on 1, its press is refused
    // instead of moving to 2.
    EXPECT_FALSE(mapper.mouse(Phase::Began, 0, 0, touch));
}

}  // namespace
