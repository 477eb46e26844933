// Menu -> jigsaw -> menu twenty times, through the game button and the pause panel's home
// button: after each return the live objects, textures, sprite frames and animations are back
// at the level of the first return.

#include "Classes/GameScene.h"
#include "MenuFixture.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {

struct Level {
    long objects;
    size_t textures, frames, animations;
    bool operator==(const Level&) const = default;
};

Level measure() {
    return {Object::liveObjects(), TextureCache::getInstance()->textureCount(),
            SpriteFrameCache::getInstance()->frameCount(),
            AnimationCache::getInstance()->animationCount()};
}

class RoundTripTest : public MenuFixture {
  protected:
    void roundTrip() {
        // Leaving a game drops the requests still in flight; the harness's time runs far
        // faster than a real network, so the menu's report is waited for before the game.
        ASSERT_TRUE(stepUntil([&] { return replies == sent; }));
        tapNode(menu()->getGameMenu()->getChildByTag(5));
        h().step(4.2f);
        ASSERT_EQ(runningLayer(), "GameJigsawPuzzle");
        h().step(1);
        h().tap({984, 574});  // pause
        h().step(0.5f);
        h().tap({420, 307});  // home
        h().step(3.2f);
        ASSERT_EQ(runningLayer(), "MainScene");
        ASSERT_TRUE(stepUntil([&] { return flowEnded(); }));
        ASSERT_NE(menu()->getGameMenu(), nullptr);
        h().step(0.6f);  // past the moment a promotion popup would open
        // The fire-and-forget report is an object until its answer is delivered.
        ASSERT_TRUE(stepUntil([&] { return replies == sent; }))
            << sent << " requests sent, " << replies << " replies";
    }
    void SetUp() override {
        MenuFixture::SetUp();
        HttpClient::setRequestObserver([this](const HttpRequest&) { ++sent; });
        HttpClient::setReplyObserver([this](const HttpResponse&) { ++replies; });
    }

    int sent = 0, replies = 0;
};

TEST_F(RoundTripTest, TwentyRoundTripsReturnToTheSameLevel) {
    openReadyMenu({.time = 1000});
    roundTrip();
    Level first = measure();
    for (int i = 2; i <= 20; ++i) {
        roundTrip();
        Level now = measure();
        EXPECT_EQ(now.objects, first.objects) << "round " << i;
        EXPECT_EQ(now.textures, first.textures) << "round " << i;
        EXPECT_EQ(now.frames, first.frames) << "round " << i;
        EXPECT_EQ(now.animations, first.animations) << "round " << i;
        if (HasFailure()) break;
    }
    std::printf("after each return: %ld objects, %zu textures, %zu sprite frames, %zu animations\n",
                first.objects, first.textures, first.frames, first.animations);
}

}  // namespace
