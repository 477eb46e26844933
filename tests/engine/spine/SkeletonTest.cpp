#include "engine/spine/Skeleton.h"

#include <gtest/gtest.h>

#include "SpineFixture.h"

using namespace engine;

namespace {

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-4);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-4);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-4);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-4);
}

}  // namespace

// body: at (10, 20), turned 90 degrees counter-clockwise, stretched 2x along its own x axis.
// arm: 5 along the body's x axis, turned back by -90 degrees. Worked by hand: the body's x
// axis points up with length 2, so the arm sits at (10, 30); the arm's x axis comes out as
// (1, 0) and its y axis as the body's stretched x axis, (0, 2).
TEST(Skeleton, ChainsParentTranslationRotationAndScale) {
    Skeleton skeleton(spinetest::loadFixture());
    const Bone& body = *skeleton.findBone("body");
    expectNear(body.worldPosition(), {10, 20});
    EXPECT_NEAR(body.worldRotation(), 90, 1e-4);
    EXPECT_NEAR(body.worldScaleX(), 2, 1e-5);
    expectNear(body.world.apply(Vec2{1, 0}), {10, 22});

    const Bone& arm = *skeleton.findBone("arm");
    expectNear(arm.worldPosition(), {10, 30});
    EXPECT_NEAR(arm.worldRotation(), 0, 1e-4);
    EXPECT_NEAR(arm.worldScaleX(), 1, 1e-5);
    EXPECT_NEAR(arm.worldScaleY(), 2, 1e-5);
    expectNear(arm.world.apply(Vec2{3, 0}), {13, 30});
    expectNear(arm.world.apply(Vec2{0, 1}), {10, 32});
}

TEST(Skeleton, LocalChangesReachChildrenAfterUpdateWorldTransform) {
    Skeleton skeleton(spinetest::loadFixture());
    Bone& root = *skeleton.findBone("root");
    root.x = 100;
    root.rotation = 180;
    expectNear(skeleton.findBone("arm")->worldPosition(), {10, 30});  // not yet recomputed
    skeleton.updateWorldTransform();
    // Half a turn about the root maps (10, 30) to (-10, -30), then the root moves by 100.
    expectNear(skeleton.findBone("arm")->worldPosition(), {90, -30});
    EXPECT_NEAR(std::abs(skeleton.findBone("arm")->worldRotation()), 180, 1e-3);
}

// Body picture: 20 x 10 turned 90 degrees in the body's space, whose bone maps (x, y) to
// (10 - y, 20 + 2x): it covers x 0..20, y 10..30. Arm picture: 4 x 2 centred 1 along the arm:
// x 9..13, y 28..32.
TEST(Skeleton, BoundingBoxCoversTheShownRegionAttachments) {
    Skeleton skeleton(spinetest::loadFixture());
    expectRectNear(skeleton.boundingBox(), {0, 10, 20, 22});

    ASSERT_TRUE(skeleton.setAttachment("body", ""));
    expectRectNear(skeleton.boundingBox(), {9, 28, 4, 4});

    ASSERT_TRUE(skeleton.setAttachment("arm", "fist"));  // 2 x 2 at the arm's origin
    expectRectNear(skeleton.boundingBox(), {9, 28, 2, 4});

    EXPECT_FALSE(skeleton.setAttachment("arm", "glove"));
    EXPECT_FALSE(skeleton.setAttachment("leg", "fist"));
    ASSERT_TRUE(skeleton.setAttachment("arm", ""));
    EXPECT_EQ(skeleton.boundingBox(), Rect());  // nothing shown
}

TEST(Skeleton, SetupPoseRestoresBonesAndSlotsSeparately) {
    Skeleton skeleton(spinetest::loadFixture());
    Bone& body = *skeleton.findBone("body");
    Slot& arm = *skeleton.findSlot("arm");
    body.rotation = 12;
    body.scaleY = 3;
    arm.color = Color4F{0, 0, 0, 0};
    arm.attachment = nullptr;

    skeleton.setSlotsToSetupPose();
    EXPECT_EQ(body.rotation, 12);
    EXPECT_EQ(arm.attachment, skeleton.findAttachment(1, "arm"));
    EXPECT_NEAR(arm.color.a, 128.0f / 255, 1e-6);

    arm.attachment = nullptr;
    skeleton.setBonesToSetupPose();
    EXPECT_EQ(body.rotation, 90);
    EXPECT_EQ(body.scaleY, 1);
    EXPECT_EQ(arm.attachment, nullptr);

    body.x = -4;
    skeleton.setToSetupPose();
    EXPECT_EQ(body.x, 10);
    EXPECT_NE(arm.attachment, nullptr);
}

// A trimmed region keeps its place inside the untrimmed picture: 60 x 40 of a 64 x 48
// picture, 1 from the left and 3 from the bottom.
TEST(RegionAttachment, TrimmedRegionSitsInsideTheOriginalRectangle) {
    AtlasRegion region;
    region.width = 60;
    region.height = 40;
    region.originalWidth = 64;
    region.originalHeight = 48;
    region.offsetX = 1;
    region.offsetY = 3;
    RegionAttachment attachment;
    attachment.width = 128;  // drawn twice as large as the picture's pixels
    attachment.height = 96;
    attachment.region = &region;
    attachment.updateCorners();
    const auto& c = attachment.boneCorners();
    expectNear(c[0], {-62, -42});
    expectNear(c[3], {58, 38});
}
