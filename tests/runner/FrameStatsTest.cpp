/*
 * Feeds frame times, some with a record of their work, into FrameStats and checks the figures it
 * derives. Each sample counts towards the mean, percentile and maximum, while the work record is
 * kept for the longest frame and its decoding time is added to a running sum. describeWork() then
 * appends those work figures to a trace event that already holds other fields.
 */
#include <gtest/gtest.h>

#include "host/FrameStats.h"
#include "host/TraceEvent.h"

TEST(FrameStats, MeanNinetyNinthPercentileAndMaximum) {
    host::FrameStats none;
    EXPECT_EQ(none.meanMs(), 0);
    EXPECT_EQ(none.p99Ms(), 0);
    EXPECT_EQ(none.maxMs(), 0);

    // 1..200 ms shuffled: the 99th percentile is the 198th smallest.
    host::FrameStats stats;
    // 37 shares no factor with 200, so i * 37 % 200 takes each value from 0 to 199 once. The sum
    // of 1 to 200 is 20100, which gives the mean 100.5.
    for (int i = 0; i < 200; ++i)
        stats.add(double((i * 37) % 200 + 1));
    EXPECT_DOUBLE_EQ(stats.meanMs(), 100.5);
    EXPECT_DOUBLE_EQ(stats.p99Ms(), 198);
    EXPECT_DOUBLE_EQ(stats.maxMs(), 200);

    host::FrameStats one;
    one.add(4);
    EXPECT_DOUBLE_EQ(one.p99Ms(), 4);
}

// The longest frame's work is kept (the first of equals), and main-thread decoding is summed
// over every frame; the trace gets both after the existing fields.
TEST(FrameStats, KeepsTheWorstFramesWorkAndSumsTheDecoding) {
    host::FrameStats stats;
    const auto work = [](double sceneMs, int decoded, double decodeMs) {
        engine::FrameWork w;
        // Tied to sceneMs so the kept frame can be recognised: 4 gives 40.0 in the JSON.
        w.at = sceneMs * 10;
        w.sceneMs = sceneMs;
        w.pictures.decoded = decoded;
        w.pictures.decodeMs = decodeMs;
        w.pictures.uploaded = decoded;
        w.pictures.uploadMs = decodeMs / 2;
        return w;
    };
    stats.add(3, work(0, 1, 1));
    stats.add(20, work(4, 2, 12));
    stats.add(20, work(9, 0, 0));
    stats.add(5);
    EXPECT_DOUBLE_EQ(stats.maxMs(), 20);
    EXPECT_DOUBLE_EQ(stats.worstFrameWork().sceneMs, 4);
    EXPECT_EQ(stats.worstFrameWork().pictures.decoded, 2);
    // 1 + 12 + 0, although the frame with 1 is not the longest.
    EXPECT_DOUBLE_EQ(stats.mainThreadDecodeMs(), 13);

    host::TraceEvent event("stats");
    event.add("frameMaxMs", stats.maxMs());
    stats.describeWork(event);
    EXPECT_EQ(event.toJson(1),
              "{\"t\":1.0,\"type\":\"stats\",\"frameMaxMs\":20.0,\"worstFrameAt\":40.0,"
              "\"worstFrameSceneMs\":4.0,"
              "\"worstFrameDecoded\":2,\"worstFrameDecodeMs\":12.0,\"worstFrameUploaded\":2,"
              "\"worstFrameUploadMs\":6.0,\"mainThreadDecodeMs\":13.0}");
}
