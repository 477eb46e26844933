/*
 * Tests the skeleton node from its files on disk to the quads it emits. The fixture writes an
 * atlas, a skeleton and a page image to a temporary directory, and load() makes a node from them.
 * Some tests drive the node by calling update() themselves; others hand it to a scene with
 * runInScene() and step the director, keeping a raw pointer to look at it afterwards. Poses are
 * checked through bones and bounding boxes, drawing through a recorder set as the renderer. The
 * director and the texture cache are shared by the process, so TearDown() clears both after each
 * test.
 */
#include "engine/scene/SkeletonAnimation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../spine/SpineFixture.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/NullRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Keeps every quad drawn, with the texture of its draw call.
class QuadRecorder : public NullRenderer {
  public:
    void drawQuads(Texture2D* texture, BlendFunc blend, std::span<const Quad> quads) override {
        ++calls;
        for (const Quad& q : quads)
            drawn.push_back({texture, blend, q});
    }
    struct Drawn {
        Texture2D* texture;
        BlendFunc blend;
        Quad quad;
    };
    std::vector<Drawn> drawn;
    // Counts draw calls apart from quads, so that a test can tell whether several quads went out
    // in one batch.
    int calls = 0;
};

// The fixture skeleton on disk with a real page image, and a director to run it in.
class SkeletonAnimationTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir_ = testing::TempDir() + "skeleton_node_" + std::to_string(::getpid()) + "/";
        FileUtils* files = FileUtils::getInstance();
        ASSERT_TRUE(files->createDirectory(dir_));
        ASSERT_TRUE(files->writeStringToFile(spinetest::kAtlas, dir_ + "figure.atlas"));
        ASSERT_TRUE(files->writeStringToFile(spinetest::kSkeleton, dir_ + "figure.json"));
        // The page is 64 x 32, and the texture coordinates expected in the drawing test are
        // fractions of that size.
        ASSERT_TRUE(Image::blank(64, 32).savePng(dir_ + "figure.png"));
    }
    void TearDown() override {
        Director::reset();
        TextureCache::destroyInstance();
        // rmdir removes only an empty directory, so the files have to go first. A test that writes
        // another file there must delete it itself.
        for (const char* name : {"figure.atlas", "figure.json", "figure.png"}) {
            FileUtils::getInstance()->removeFile(dir_ + name);
        }
        ::rmdir(dir_.c_str());
    }

    Ref<SkeletonAnimation> load(float scale = 1) {
        return SkeletonAnimation::createWithJsonFile(dir_ + "figure.json", dir_ + "figure.atlas",
                                                     scale);
    }
    // Runs a scene holding the node; the scene becomes the node's only owner.
    Scene* runInScene(Ref<SkeletonAnimation> node) {
        Ref<Scene> scene = Scene::create();
        scene->addChild(std::move(node));
        Director::getInstance()->runWithScene(scene);
        // The local reference ends here, so the returned pointer is good only as long as the
        // director keeps the scene.
        return scene.get();
    }

    std::string dir_;
};

void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-3);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

}  // namespace

// The setup pose covers (0, 10)-(20, 32) in skeleton space; the node moves and scales it.
TEST_F(SkeletonAnimationTest, BoundingBoxIsThePoseInTheParentsSpaceAndUpdateByZeroRefreshesIt) {
    Ref<SkeletonAnimation> node = load();
    ASSERT_FALSE(node->isEmpty());
    node->setPosition(100, 50);
    node->setScale(2);
    node->setAnchorPoint({0.5f, 0.5f});  // content size 0: the anchor moves nothing
    // Position plus twice the pose: y is 50 + 2 * 10 = 70, and the 20 x 22 pose becomes 40 x 44.
    expectRectNear(node->getBoundingBox(), {100, 70, 40, 44});

    ASSERT_TRUE(node->setAnimation(0, "lift", true));  // root 100 higher from the first frame
    // Setting an animation does not move the bones yet. The update by zero applies its first frame
    // without advancing time, and then y is 50 + 2 * (10 + 100) = 270.
    expectRectNear(node->getBoundingBox(), {100, 70, 40, 44});
    node->update(0);
    expectRectNear(node->getBoundingBox(), {100, 270, 40, 44});

    node->setToSetupPose();
    expectRectNear(node->getBoundingBox(), {100, 70, 40, 44});
}

TEST_F(SkeletonAnimationTest, LoadScaleShrinksThePose) {
    Ref<SkeletonAnimation> node = load(0.5f);
    expectRectNear(node->getBoundingBox(), {0, 5, 10, 11});
}

TEST_F(SkeletonAnimationTest, RunsEveryFrameAndReportsCompletedLoopsWithTheTrack) {
    Ref<SkeletonAnimation> node = load();
    // The reference is moved into the scene below and is empty afterwards, so the test keeps this
    // pointer to reach the node.
    SkeletonAnimation* skeleton = node.get();
    std::vector<int> completed;
    skeleton->setCompleteListener([&](int track) { completed.push_back(track); });
    // Track 1 and not 0, so that a listener called with a default track number would be noticed.
    ASSERT_TRUE(skeleton->setAnimation(1, "idle", true));
    runInScene(std::move(node));

    Director* director = Director::getInstance();
    // Thirty steps of 1/60 make half a second. The tolerance allows for rounding in the summed
    // steps.
    for (int i = 0; i < 30; ++i)
        director->step(1.0f / 60);
    EXPECT_NEAR(skeleton->findBone("body")->rotation, 90 + 45, 0.5);
    EXPECT_TRUE(completed.empty());
    for (int i = 0; i < 120; ++i)
        director->step(1.0f / 60);
    // After 2.5 seconds in all, two loops have ended, each reported once with track 1.
    EXPECT_EQ(completed, (std::vector<int>{1, 1}));

    skeleton->setTimeScale(0);
    float frozen = skeleton->findBone("body")->rotation;
    // With a time scale of 0 the step adds no animation time, so the rotation must be exactly
    // equal, not just near.
    director->step(0.3f);
    EXPECT_EQ(skeleton->findBone("body")->rotation, frozen);
}

// The music keys' pattern: a one-shot whose listener goes back to the setup pose.
TEST_F(SkeletonAnimationTest, OneShotCompletesOnceAndItsListenerMayResetThePose) {
    Ref<SkeletonAnimation> node = load();
    SkeletonAnimation* skeleton = node.get();
    int completions = 0;
    skeleton->setCompleteListener([&](int track) {
        EXPECT_EQ(track, 0);
        ++completions;
        // Called from inside the update that finishes the animation, so the pose changes while the
        // node is still at work.
        skeleton->setToSetupPose();
    });
    skeleton->setAnimation(0, "jump", false);
    runInScene(std::move(node));
    for (int i = 0; i < 60; ++i)
        Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(completions, 1);
    // The reset made in the listener must survive the rest of that update and the steps that
    // follow.
    EXPECT_EQ(skeleton->findBone("root")->y, 0);
    EXPECT_FALSE(skeleton->getCurrent(0));
}

TEST_F(SkeletonAnimationTest, AListenerMayRemoveTheNodeThatCalledIt) {
    Ref<SkeletonAnimation> node = load();
    SkeletonAnimation* skeleton = node.get();
    bool removed = false;
    skeleton->setCompleteListener([&](int) {
        skeleton->removeFromParent();  // drops the last reference mid-update
        removed = true;
    });
    skeleton->setAnimation(0, "jump", false);
    Scene* scene = runInScene(std::move(node));
    // The steps go on after the removal, so anything still holding on to the destroyed node would
    // be touched. From then on the test itself reads only the flag and the scene.
    for (int i = 0; i < 40; ++i)
        Director::getInstance()->step(1.0f / 60);
    EXPECT_TRUE(removed);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SkeletonAnimationTest, ClearTracksStopsAnimating) {
    Ref<SkeletonAnimation> node = load();
    node->setAnimation(0, "idle", true);
    node->setAnimation(1, "wave", true);
    node->update(0.5f);
    node->clearTracks();
    EXPECT_FALSE(node->getCurrent(0));
    EXPECT_FALSE(node->getCurrent(1));
    // Read after the tracks are cleared: the check is that the pose stays as it is now, not that
    // it returns to the setup pose.
    float rotation = node->findBone("body")->rotation;
    node->update(0.25f);
    EXPECT_EQ(node->findBone("body")->rotation, rotation);
}

TEST_F(SkeletonAnimationTest, DrawsOneQuadPerShownRegionInDrawOrderWithPremultipliedTint) {
    Ref<SkeletonAnimation> node = load();
    node->setOpacity(51);  // one fifth
    SkeletonAnimation* skeleton = node.get();
    runInScene(std::move(node));
    QuadRecorder renderer;
    Director::getInstance()->setRenderer(&renderer);
    // A step of zero draws a frame without advancing any animation, so the setup pose is what gets
    // recorded.
    Director::getInstance()->step(0);

    ASSERT_EQ(renderer.drawn.size(), 2u);
    EXPECT_EQ(renderer.calls, 1);  // one page: one batch
    Texture2D* page = TextureCache::getInstance()->getTextureForKey(dir_ + "figure.png");
    ASSERT_TRUE(page);
    EXPECT_EQ(renderer.drawn[0].texture, page);
    EXPECT_EQ(renderer.drawn[0].blend, BlendFunc::premultiplied());

    // Body first: white at a fifth of full opacity. Its bottom-left corner (-10, -5), turned
    // by the attachment's 90 degrees to (5, -10), lands on the body bone at (20, 30).
    const Quad& body = renderer.drawn[0].quad;
    EXPECT_EQ(body.bl.color, Color4B(51, 51, 51, 51));
    EXPECT_NEAR(body.bl.pos.x, 20, 1e-4);
    EXPECT_NEAR(body.bl.pos.y, 30, 1e-4);
    EXPECT_FLOAT_EQ(body.bl.u, 0);
    EXPECT_FLOAT_EQ(body.bl.v, 10.0f / 32);  // v grows downwards: the region's bottom edge

    // Arm: the slot's half-transparent red, times the node's opacity, premultiplied.
    const Quad& arm = renderer.drawn[1].quad;
    // Half of one fifth of 255 is 25.5, which comes out as 26. Being premultiplied, red carries
    // the same value as alpha.
    EXPECT_EQ(arm.bl.color, Color4B(26, 0, 0, 26));
    // Its region is stored turned: the picture's bottom-left is the region's top-left.
    EXPECT_FLOAT_EQ(arm.bl.u, 0.5f);
    EXPECT_FLOAT_EQ(arm.bl.v, 0.25f);

    skeleton->setVisible(false);
    renderer.drawn.clear();
    Director::getInstance()->step(0);
    EXPECT_TRUE(renderer.drawn.empty());
    // The recorder is about to go out of scope, so the director must let go of it first.
    Director::getInstance()->setRenderer(nullptr);
}

TEST_F(SkeletonAnimationTest, MissingOrBrokenFilesGiveAnEmptyNodeAndALogLine) {
    spinetest::LogRecorder logs;
    // The text stops inside an array, so the file can be read but not parsed.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("{\"bones\": [", dir_ + "broken.json"));
    struct Case {
        const char* what;
        std::string json, atlas;
    };
    const Case cases[] = {
        {"missing json", dir_ + "nothing.json", dir_ + "figure.atlas"},
        {"missing atlas", dir_ + "figure.json", dir_ + "nothing.atlas"},
        {"broken json", dir_ + "broken.json", dir_ + "figure.atlas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that a line logged by an earlier one cannot satisfy the check.
        logs.lines.clear();
        Ref<SkeletonAnimation> node = SkeletonAnimation::createWithJsonFile(c.json, c.atlas);
        ASSERT_TRUE(node);
        EXPECT_TRUE(node->isEmpty());
        EXPECT_FALSE(logs.lines.empty());
        // From here on every call has to do nothing harmful on an empty node. It still has a
        // place: its box is a point at its position.
        node->setPosition(30, 40);
        EXPECT_EQ(node->getContentSize(), Size());
        EXPECT_EQ(node->getBoundingBox(), Rect(30, 40, 0, 0));
        EXPECT_FALSE(node->setAnimation(0, "idle", true));
        EXPECT_EQ(node->findBone("root"), nullptr);
        node->setToSetupPose();
        node->clearTracks();
        node->update(0.5f);
        QuadRecorder renderer;
        node->draw(renderer, AffineTransform::identity());
        EXPECT_TRUE(renderer.drawn.empty());
    }
    FileUtils::getInstance()->removeFile(dir_ + "broken.json");
}

TEST_F(SkeletonAnimationTest, UnknownAnimationIsLoggedAndTheCurrentOneKeepsPlaying) {
    Ref<SkeletonAnimation> node = load();
    node->setAnimation(0, "idle", true);
    // Created after the valid call, so the log holds nothing from setting "idle".
    spinetest::LogRecorder logs;
    EXPECT_FALSE(node->setAnimation(0, "sing", false));
    EXPECT_TRUE(logs.contains("sing"));
    ASSERT_TRUE(node->getCurrent(0));
    EXPECT_EQ(node->getCurrent(0)->animationName(), "idle");
}
