// Menu -> sliding puzzle -> menu twenty times, entered as the menu's game button enters it and
// left through the pause panel's home button, with a puzzle scrambled and played a little on
// each visit: after each return the live objects, textures, sprite frames and animations are
// back at the level of the first return. The host reports no network, so the menu stops at its
// notice and no server is needed; the game's part of the trip is the same.

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Classes/HostBridge.h"
#include "Classes/LogoScene.h"
#include "Classes/MainScene.h"
#include "Classes/Util.h"
#include "Classes/games/GameSlidingPuzzle.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/runtime/TransitionFade.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

constexpr int kSlidingIndex = 6;

class OfflineHost : public HostBridge {
  public:
    bool isNetworkConnected() override { return false; }
};

struct Level {
    long objects;
    size_t textures, frames, animations;
};

Level measure() {
    return {Object::liveObjects(), TextureCache::getInstance()->textureCount(),
            SpriteFrameCache::getInstance()->frameCount(),
            AnimationCache::getInstance()->animationCount()};
}

class SlidingRoundTripTest : public ::testing::Test {
  protected:
    SlidingRoundTripTest() {
        Util::destroyInstance();
        HostBridge::install(std::make_unique<OfflineHost>());
        make<LogoScene>()->initGameType();  // the menu record
    }
    ~SlidingRoundTripTest() override {
        Util::destroyInstance();
        HostBridge::install(nullptr);
    }

    std::string runningLayer() {
        Scene* scene = h.director().getRunningScene();
        if (!scene || scene->getChildren().empty()) return "";
        const Node& layer = *scene->getChildren().front();
        if (dynamic_cast<const GameSlidingPuzzle*>(&layer)) return "GameSlidingPuzzle";
        if (dynamic_cast<const MainScene*>(&layer)) return "MainScene";
        return "other";
    }

    void roundTrip() {
        Util::getInstance()->gameIndex = kSlidingIndex;
        h.director().replaceScene(TransitionFade::create(
            MainScene::kGameFade, MainScene::createGameScene(kSlidingIndex)));
        h.step(3.2f);
        ASSERT_EQ(runningLayer(), "GameSlidingPuzzle");
        h.step(2.0f);             // the scramble ends, the timer runs
        h.tap({652 + 169, 307});  // the tile right of the middle, if it may move
        h.step(0.3f);
        h.tap({984, 574});  // pause
        h.step(0.5f);
        h.tap({420, 307});  // home
        h.step(3.2f);
        ASSERT_EQ(runningLayer(), "MainScene");
        h.step(1.0f);  // its start-up flow ends at the notice
    }

    test::Harness h;
};

TEST_F(SlidingRoundTripTest, TwentyRoundTripsReturnToTheSameLevel) {
    h.run(MainScene::createScene());
    h.step(1.0f);
    roundTrip();
    ASSERT_FALSE(HasFatalFailure());
    const Level first = measure();
    for (int i = 2; i <= 20; ++i) {
        roundTrip();
        ASSERT_FALSE(HasFatalFailure()) << "round " << i;
        const Level now = measure();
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
