// Scene changes with and without the fade, as the system changes scenes (menu <-> games).

#include "engine/runtime/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/TextureCache.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/TransitionFade.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "harness/Harness.h"
#include "tests/engine/assets/TestFiles.h"

using namespace engine;

namespace {

// A scene that logs its hooks and its destruction as "<name>.<hook>".
class LoggingScene : public Scene {
  public:
    // Runs init() itself because the tests build the scene with make<> and make no init call of
    // their own. The log is borrowed: the destructor still writes to it, so it must outlive the
    // scene.
    LoggingScene(std::string name, std::vector<std::string>* log)
        : name_(std::move(name)), log_(log) {
        init();
    }
    ~LoggingScene() override { log_->push_back(name_ + ".freed"); }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_->push_back(name_ + ".enterDone");
    }
    void onExitTransitionDidStart() override {
        log_->push_back(name_ + ".exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->push_back(name_ + ".exit");
        Scene::onExit();
    }

  private:
    std::string name_;
    std::vector<std::string>* log_;
};

// Counts taps that reach a full-window listener of `scene`.
Ref<EventListenerTouchOneByOne> countTouches(Scene* scene, int* count) {
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [count](Touch*, Event*) {
        ++*count;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          scene);
    return listener;
}

}  // namespace

TEST(Director, ReplaceSceneFreesTheOldSceneAndAllItsNodes) {
    // Declared before the harness, so it is destroyed after it: a scene that lives until teardown
    // can still log that it is freed.
    std::vector<std::string> log;
    test::Harness h;
    auto first = make<LoggingScene>("a", &log);
    for (int i = 0; i < 50; ++i)
        first->addChild(LayerColor::create({1, 2, 3, 4}));
    h.run(first);
    // With this Ref gone, no local keeps scene a alive; otherwise its destructor could not run by
    // the end of the step below.
    first = nullptr;
    auto second = make<LoggingScene>("b", &log);
    // Taken after b is made, so b counts on both sides and the difference is scene a plus its 50
    // layers: 51 objects.
    long withA = Object::liveObjects();

    h.director().replaceScene(second);
    second = nullptr;
    EXPECT_EQ(h.director().getRunningScene()->typeName(), "LoggingScene");
    h.step(test::Harness::kFrame);
    // Without a fade, a leaves and is freed before b enters. With a fade the two overlap, and b
    // enters before a exits.
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.enterDone", "a.exitStart", "a.exit",
                                             "a.freed", "b.enter", "b.enterDone"}));
    EXPECT_EQ(Object::liveObjects(), withA - 51) << "scene a and its 50 layers are gone";
}

TEST(Director, FadeTransitionGoesThroughBlackDropsInputAndFreesTheOldScene) {
    std::vector<std::string> log;
    test::Harness h;
    h.run(make<LoggingScene>("a", &log));
    auto next = make<LoggingScene>("b", &log);
    int touchesOnB = 0;
    countTouches(next, &touchesOnB);
    // A plain address for the comparison at the end, since next gives up its Ref below and must
    // not be what keeps b alive.
    Scene* b = next.get();
    h.director().replaceScene(TransitionFade::create(3.0f, next, Color3B::black()));
    next = nullptr;
    h.step(test::Harness::kFrame);
    auto* fade = dynamic_cast<TransitionFade*>(h.director().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(log.back(), "b.enter");

    // The 3 seconds split into 1.5 to black and 1.5 back, so each 0.75 step is half a phase: 0.75
    // / 1.5 * 255 is about 128. The tolerances leave room for the extra frame stepped above.
    h.step(0.75f);
    EXPECT_NEAR(fade->overlayOpacity(), 128, 8) << "half way to black";
    h.step(0.75f);
    EXPECT_GE(fade->overlayOpacity(), 250) << "black at the middle";
    // The same point is tapped again after the fade and then counts, so the fade, not the
    // position, stops this tap.
    h.tap({500, 300});
    EXPECT_EQ(touchesOnB, 0) << "input is dropped during the fade";
    h.step(0.75f);
    EXPECT_NEAR(fade->overlayOpacity(), 128, 12) << "fading in";
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.freed"), 0);

    // Completes the 3 seconds: b takes over from the fade as the running scene, so fade is not
    // read from here on.
    h.step(0.75f);
    ASSERT_EQ(h.director().getRunningScene(), b);
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.enterDone", "a.exitStart", "b.enter",
                                             "a.exit", "b.enterDone", "a.freed"}));
    h.tap({500, 300});
    EXPECT_EQ(touchesOnB, 1) << "input works again once the fade is over";
}

TEST(Director, StepAdvancesTimeAndDrawsOnlyWithARendererWhileAnimating) {
    test::Harness h;
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({255, 0, 0, 255}));
    h.run(scene);
    // One frame has already passed when run() returns, hence one quad for the one layer and one
    // kFrame of total time.
    EXPECT_EQ(h.renderer().quadsLastFrame(), 1);
    EXPECT_NEAR(h.director().totalTime(), test::Harness::kFrame, 1e-6);

    h.director().stopAnimation();
    scene->addChild(LayerColor::create({0, 255, 0, 255}));
    h.step(0.1f);
    // The second layer is in the scene by now, so a drawn frame would count 2; the 1 is left from
    // the last drawn frame.
    EXPECT_EQ(h.renderer().quadsLastFrame(), 1) << "no frame drawn while stopped";
    h.director().startAnimation();
    h.step(test::Harness::kFrame);
    EXPECT_EQ(h.renderer().quadsLastFrame(), 2);

    h.director().setRenderer(nullptr);
    h.step(0.1f);  // no renderer: the scene runs, nothing is drawn, nothing crashes
    EXPECT_EQ(h.director().getVisibleSize(), (Size{1024, 614}));
    EXPECT_EQ(h.director().getWinSize(), (Size{1024, 614}));
}

TEST(Director, ASceneReplacingAFadeMidwayEntersAndTheFadingSceneLeaves) {
    std::vector<std::string> log;
    test::Harness h;
    h.run(make<LoggingScene>("a", &log));
    h.director().replaceScene(TransitionFade::create(3.0f, make<LoggingScene>("b", &log)));
    // One second is short of the middle at 1.5, so the fade is still darkening over a when c is
    // asked for.
    h.step(1.0f);
    h.director().replaceScene(make<LoggingScene>("c", &log));
    h.step(test::Harness::kFrame);
    EXPECT_EQ(h.director().getRunningScene()->typeName(), "LoggingScene");
    // b had entered but not finished its transition, so it has no enterDone, yet it gets both
    // leaving hooks before it is freed.
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.enterDone", "a.exitStart", "b.enter",
                                             "a.exit", "b.exitStart", "b.exit", "a.freed",
                                             "b.freed", "c.enter", "c.enterDone"}));
    h.step(3.0f);  // the abandoned fade does not come back
    EXPECT_EQ(log.back(), "c.enterDone");
}

// Pictures a scene shows only later wait for the fade that brings the scene in to end, so they
// never sit beside the pictures of the scene that leaves; without a scene change they decode
// at the next frame, and one drawn or asked for at once meanwhile is not held back.
TEST(Director, PicturesForLaterDecodeOnceNoSceneChangeIsUnderWay) {
    enginetest::TempDir dir;
    for (const char* name : {"later.png", "drawn.png", "now.png", "inScene.png"})
        ASSERT_TRUE(Image::blank(8, 8).savePng(dir / name));
    test::Harness h;
    h.run(Scene::create());
    TextureCache* cache = TextureCache::getInstance();

    // In these checks decodePending() is true from the start of a decode until its pixels are in,
    // so false can mean held back, as for later, or already decoded, as for drawn.
    Ref<Texture2D> later = cache->addImageForLater(dir / "later.png");
    Ref<Texture2D> drawn = cache->addImageForLater(dir / "drawn.png");
    Ref<Texture2D> now = cache->addImageForLater(dir / "now.png");
    h.director().replaceScene(TransitionFade::create(1.0f, Scene::create()));
    EXPECT_EQ(cache->addImage(dir / "now.png"), now);
    EXPECT_TRUE(now->decodePending()) << "asked for at once: decoded at once";
    h.step(0.5f);
    EXPECT_FALSE(later->decodePending()) << "held back during the fade";
    EXPECT_EQ(drawn->image().width, 8);  // a draw's need: decoded here and now
    // 0.5 + 0.6 passes the 1 second fade; the frame after it lets the held-back decode start.
    h.step(0.6f);
    h.step(test::Harness::kFrame);
    EXPECT_TRUE(later->decodePending()) << "decoded once the fade is over";
    EXPECT_FALSE(drawn->decodePending()) << "had its pixels already";

    Ref<Texture2D> inScene = cache->addImageForLater(dir / "inScene.png");
    h.step(test::Harness::kFrame);
    EXPECT_TRUE(inScene->decodePending()) << "no scene change: decoded from the next frame";
    // The cache is a singleton, so it is dropped here to keep these textures out of later tests.
    TextureCache::destroyInstance();
}
