/*
 * Checks the mean, 99th percentile and maximum for no samples, for 200 known ones and for one.
 */
#include <gtest/gtest.h>

#include "host/FrameStats.h"

TEST(FrameStats, MeanNinetyNinthPercentileAndMaximum) {
    host::FrameStats none;
    EXPECT_EQ(none.meanMs(), 0);
    EXPECT_EQ(none.p99Ms(), 0);
    EXPECT_EQ(none.maxMs(), 0);

    // 1..200 ms shuffled: the 99th percentile is the 198th smallest.
    host::FrameStats stats;
    // 37 and 200 share no factor, so each value appears exactly once.
    for (int i = 0; i < 200; ++i)
        stats.add(double((i * 37) % 200 + 1));
    EXPECT_DOUBLE_EQ(stats.meanMs(), 100.5);
    EXPECT_DOUBLE_EQ(stats.p99Ms(), 198);
    EXPECT_DOUBLE_EQ(stats.maxMs(), 200);

    host::FrameStats one;
    one.add(4);
    EXPECT_DOUBLE_EQ(one.p99Ms(), 4);
}
