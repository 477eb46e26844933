/*
 * Plays the fixture's animations on numbered tracks and checks the resulting pose, the completion
 * and end callbacks, and which entry each track holds. Most tests go through a Player, whose step
 * advances the state, applies it to the skeleton and then updates the world transforms. The
 * expected numbers follow from the fixture: idle turns the body by 90 degrees in 1 s, and jump
 * lifts the root by 40 in 0.5 s. Several tests change tracks or the pose from inside a callback,
 * or use extreme times, to pin down what survives the rest of the step.
 */
#include "engine/spine/AnimationState.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "SpineFixture.h"

using namespace engine;
using spinetest::LogRecorder;

namespace {

// A skeleton with its animation state; completions and ends are recorded as (track, count).
struct Player {
    // Declared first because the skeleton and the state are built from it, and members are
    // initialised in declaration order.
    Ref<SkeletonData> data = spinetest::loadFixture();
    Skeleton skeleton{data};
    AnimationState state{data};
    std::vector<std::pair<int, int>> completions;
    std::vector<int> ends;

    Player() {
        // Both listeners capture this, so a Player has to stay where it was built.
        state.setCompleteListener(
            [this](int track, int loops) { completions.emplace_back(track, loops); });
        state.setEndListener([this](int track) { ends.push_back(track); });
    }
    // The order matters: update moves the track times, apply writes the pose for those times into
    // the bones, and the world transforms are computed from that pose.
    void step(float dt) {
        state.update(dt);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
    }
    Bone& bone(const char* name) { return *skeleton.findBone(name); }
};

}  // namespace

TEST(AnimationState, TimelinesPoseTheSkeletonRelativeToTheSetupPose) {
    struct Case {
        const char* animation;
        float time;
        const char* bone;
        // A pointer to member lets each row name the bone value it checks, so one loop serves
        // rotation, position and scale.
        float Bone::*field;
        float expected;
    };
    const Case cases[] = {
        {"idle", 0.5f, "body", &Bone::rotation, 90 + 45},  // setup 90 plus half of 90
        {"idle", 1.0f, "body", &Bone::rotation, 90 + 90},
        {"jump", 0.25f, "root", &Bone::y, 20},
        {"jump", 5.0f, "root", &Bone::y, 40},  // one-shot past its end: the last key
        {"step", 0.9f, "root", &Bone::x, 0},   // stepped: holds the first key
        {"step", 1.0f, "root", &Bone::x, 10},
        {"wrap", 0.5f, "root", &Bone::rotation, 180},  // 170 to -170 turns the short way
        {"grow", 0.5f, "arm", &Bone::scaleX, 2},       // scale multiplies the setup scale
        {"grow", 0.5f, "arm", &Bone::scaleY, 0.75f},
        {"wave", 0.125f, "arm", &Bone::rotation, -90 + 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.time));
        // A fresh player for each row, so no pose or track time carries over from the row before.
        Player p;
        ASSERT_TRUE(p.state.setAnimation(0, c.animation, false));
        p.step(c.time);
        EXPECT_NEAR(p.bone(c.bone).*c.field, c.expected, 1e-3);
    }
}

TEST(AnimationState, SlotTimelinesSetAttachmentAndColour) {
    Player p;
    p.state.setAnimation(0, "blink", true);
    p.step(0.1f);
    Slot& arm = *p.skeleton.findSlot("arm");
    EXPECT_EQ(arm.attachment, p.skeleton.findAttachment(1, "fist"));
    EXPECT_NEAR(arm.color.r, 0.8f, 1e-4);
    EXPECT_NEAR(arm.color.a, 0.8f, 1e-4);
    // Now 0.3 s in. Alpha has gone from 0.8 to 0.4, and the attachment key passed on the way has
    // emptied the slot.
    p.step(0.2f);
    EXPECT_EQ(arm.attachment, nullptr);  // null key: nothing shown
    EXPECT_NEAR(arm.color.a, 0.4f, 1e-4);
}

TEST(AnimationState, LoopingFiresCompletionOncePerLoopWithTheTrackIndex) {
    Player p;
    ASSERT_TRUE(p.state.setAnimation(2, "idle", true));  // 1 s long
    p.step(0.6f);
    EXPECT_TRUE(p.completions.empty());
    p.step(0.6f);
    EXPECT_EQ(p.completions, (std::vector<std::pair<int, int>>{{2, 1}}));
    // Time goes from 1.2 s to 3.2 s and crosses the loop ends at 2 s and 3 s. Each is reported by
    // its own call with its own count, not merged into one.
    p.step(2.0f);  // two more loops in one step
    EXPECT_EQ(p.completions, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}}));
    EXPECT_NEAR(p.bone("body").rotation, 90 + 18, 1e-2);  // 3.2 s: 0.2 into the loop
    EXPECT_TRUE(p.state.getCurrent(2));
    EXPECT_TRUE(p.ends.empty());
}

TEST(AnimationState, OneShotCompletesOnceHoldsItsLastFrameAndLeavesTheTrack) {
    Player p;
    Ref<TrackEntry> entry = p.state.setAnimation(0, "jump", false);
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->isLoop());
    p.step(0.4f);
    EXPECT_TRUE(p.completions.empty());
    // Time reaches 0.8 s, past the 0.5 s length, so completion and end both come in this step and
    // the track is empty afterwards.
    p.step(0.4f);
    EXPECT_EQ(p.completions, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(p.ends, std::vector<int>{0});
    EXPECT_NEAR(p.bone("root").y, 40, 1e-4);  // the end pose was applied before it left
    EXPECT_FALSE(p.state.getCurrent(0));
    // With the entry gone nothing poses the root: it keeps the height of 40, and no second
    // completion comes.
    p.step(1.0f);
    EXPECT_EQ(p.completions.size(), 1u);
    EXPECT_NEAR(p.bone("root").y, 40, 1e-4);
}

// The music keys' pattern: the listener only goes back to the setup pose.
TEST(AnimationState, SetupPoseSetByAListenerStaysAfterTheOneShotEnds) {
    Player p;
    p.state.setAnimation(0, "jump", false);
    p.state.setCompleteListener([&](int, int) { p.skeleton.setToSetupPose(); });
    p.step(0.6f);
    // One more frame, to show that the finished jump does not write its height of 40 over the
    // setup pose.
    p.step(1.0f / 60);
    EXPECT_EQ(p.bone("root").y, 0);
    EXPECT_FALSE(p.state.getCurrent(0));
}

// The main menu's pattern: when the one-shot on track 1 completes, reset to the setup pose,
// clear every track and loop the idle animation again, all from inside the listener.
TEST(AnimationState, ListenerMayResetThePoseAndRestartTracksWithoutBeingOverwritten) {
    Player p;
    p.state.setAnimation(0, "idle", true);
    p.state.setAnimation(1, "jump", false);
    std::vector<int> restarted;
    p.state.setCompleteListener([&](int track, int) {
        // Without this check a completion of the looping idle on track 0 would trigger the restart
        // as well.
        if (track != 1) return;
        p.skeleton.setToSetupPose();
        // Clears the very entry whose completion is being reported, so the state has to cope with
        // its tracks changing during the callback.
        p.state.clearTracks();
        p.state.setAnimation(0, "idle", true);
        restarted.push_back(track);
    });
    // Exactly the jump's length. Idle stands at 0.5 s in the same step and would put the body at
    // 135 if its pose were written after the reset.
    p.step(0.5f);
    EXPECT_EQ(restarted, std::vector<int>{1});
    EXPECT_EQ(p.bone("root").y, 0);          // the jump's last frame did not come back
    EXPECT_EQ(p.bone("body").rotation, 90);  // nor the idle pose of that frame
    EXPECT_FALSE(p.state.getCurrent(1));
    ASSERT_TRUE(p.state.getCurrent(0));
    // The new idle entry gets none of the step that was running when it was set; it begins with
    // the next one.
    EXPECT_EQ(p.state.getCurrent(0)->trackTime(), 0);
    p.step(0.5f);
    EXPECT_NEAR(p.bone("body").rotation, 90 + 45, 1e-3);
    EXPECT_EQ(restarted.size(), 1u);
}

TEST(AnimationState, UnknownNamesAndTracksAreLoggedAndIgnored) {
    Player p;
    p.state.setAnimation(0, "idle", true);
    // Starts after the valid call, so the four lines counted below come from the four refused
    // ones.
    LogRecorder logs;
    EXPECT_FALSE(p.state.setAnimation(0, "dance", true));
    EXPECT_TRUE(logs.contains("dance"));
    EXPECT_FALSE(p.state.addAnimation(0, "dance", true));
    EXPECT_FALSE(p.state.setAnimation(-1, "idle", true));
    // Valid tracks run from 0 to kMaxTracks - 1, so the limit itself is already refused.
    EXPECT_FALSE(p.state.setAnimation(AnimationState::kMaxTracks, "idle", true));
    EXPECT_EQ(logs.lines.size(), 4u);
    ASSERT_TRUE(p.state.getCurrent(0));
    EXPECT_EQ(p.state.getCurrent(0)->animationName(), "idle");  // still playing
    p.step(0.5f);
    EXPECT_NEAR(p.bone("body").rotation, 135, 1e-3);
    EXPECT_FALSE(p.state.getCurrent(-3));
    p.state.clearTrack(99);  // harmless
}

TEST(AnimationState, ClearTracksEndsEveryTrackAndLeavesThePose) {
    Player p;
    p.state.setAnimation(0, "idle", true);
    p.state.setAnimation(3, "wave", true);
    p.step(0.5f);
    float rotation = p.bone("body").rotation;
    p.state.clearTracks();
    EXPECT_FALSE(p.state.getCurrent(0));
    EXPECT_FALSE(p.state.getCurrent(3));
    p.step(0.5f);
    // Ends are checked after a further step and are expected in track order. Completions play no
    // part, as neither clip is a one-shot that ran out.
    EXPECT_EQ(p.ends, (std::vector<int>{0, 3}));
    EXPECT_EQ(p.bone("body").rotation, rotation);  // nothing animates any more
}

TEST(AnimationState, ReplacingAnEntryEndsTheOldOne) {
    Player p;
    p.state.setAnimation(0, "idle", true);
    p.step(0.1f);
    p.state.setAnimation(0, "jump", false);
    // A step of zero length is enough for the replaced entry's end to be reported, and it leaves
    // the new jump at its start.
    p.step(0);
    EXPECT_EQ(p.ends, std::vector<int>{0});
    EXPECT_EQ(p.state.getCurrent(0)->animationName(), "jump");
}

TEST(AnimationState, QueuedAnimationsStartAfterTheCurrentOneOrTheirDelay) {
    Player p;
    // On one time line: jump ends at 0.5 s, idle starts there, and wave starts at 0.5 + 0.75 =
    // 1.25 s. The steps stop at 0.4, 0.6 and 1.3 s, so wave is 0.05 s in. It cuts idle off before
    // its first loop ends at 1.5 s.
    p.state.setAnimation(0, "jump", false);         // 0.5 s
    p.state.addAnimation(0, "idle", true);          // at the jump's end
    p.state.addAnimation(0, "wave", false, 0.75f);  // 0.75 s after idle started
    p.step(0.4f);
    EXPECT_EQ(p.state.getCurrent(0)->animationName(), "jump");
    p.step(0.2f);
    EXPECT_EQ(p.state.getCurrent(0)->animationName(), "idle");
    EXPECT_NEAR(p.state.getCurrent(0)->trackTime(), 0.1f, 1e-5);  // the time left over
    EXPECT_EQ(p.completions, (std::vector<std::pair<int, int>>{{0, 1}}));
    p.step(0.7f);
    EXPECT_EQ(p.state.getCurrent(0)->animationName(), "wave");
    EXPECT_NEAR(p.state.getCurrent(0)->trackTime(), 0.05f, 1e-5);

    // On an empty track a queued animation waits for its delay.
    Player q;
    Ref<TrackEntry> late = q.state.addAnimation(1, "jump", false, 0.5f);
    ASSERT_TRUE(late);
    q.step(0.25f);
    EXPECT_EQ(q.bone("root").y, 0);
    // 0.75 s have passed and 0.5 s of them were the delay, so the jump is 0.25 s in: half of 40.
    q.step(0.5f);
    EXPECT_NEAR(q.bone("root").y, 20, 1e-4);
}

TEST(AnimationState, UpdateByZeroPosesWithoutAdvancing) {
    Player p;
    p.state.setAnimation(0, "idle", true);
    p.step(0);
    EXPECT_EQ(p.bone("body").rotation, 90);
    p.step(0.25f);
    p.bone("body").rotation = 0;  // someone changed the pose by hand
    // No time passes, yet the pose is written again from the track time of 0.25 s, a quarter of 90
    // degrees. A pose set by hand lasts only until the next apply while a track animates that
    // bone.
    p.step(0);
    EXPECT_NEAR(p.bone("body").rotation, 90 + 22.5f, 1e-3);
    EXPECT_TRUE(p.completions.empty());
}

TEST(AnimationState, TimeScaleSpeedsUpEveryTrack) {
    Player p;
    p.state.setAnimation(0, "idle", true);
    p.state.setTimeScale(2);
    p.step(0.25f);
    EXPECT_NEAR(p.bone("body").rotation, 90 + 45, 1e-3);
}

TEST(AnimationState, AVeryShortLoopUnderALongStepDoesNotFloodListeners) {
    const char* json = R"({"bones": [{"name": "root"}], "animations": {"tick": {"bones": {
        "root": {"rotate": [{"time": 0}, {"time": 0.000001, "angle": 1}]}}}}})";
    Ref<SkeletonData> data = SkeletonJson(nullptr).readText(json);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    AnimationState state(data);
    int calls = 0;
    state.setCompleteListener([&](int, int) { ++calls; });
    state.setAnimation(0, "tick", true);
    state.update(10);
    state.apply(skeleton);
    EXPECT_GT(calls, 0);
    EXPECT_LE(calls, 100);
}

TEST(AnimationState, ALoopLeftRunningForADayKeepsFrameAccuracy) {
    Player p;
    p.state.setAnimation(0, "idle", true);
    p.step(86400);
    for (int i = 0; i < 15; ++i)
        p.step(1.0f / 60);
    // A float near 86400 moves in steps of 1/128 s. Adding 1/60 s to it would gain only 0.015625
    // s, and after 15 frames the body would be at about 21.1 degrees past setup instead of 22.5,
    // far outside this tolerance. Long loops must therefore not lose precision as time piles up.
    EXPECT_NEAR(p.bone("body").rotation, 90 + 22.5f, 0.05);
}
