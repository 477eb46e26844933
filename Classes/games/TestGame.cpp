/*
 * Counts accepted touches on the shared frame and starts the ending at the fifth.
 */
#include "Classes/games/TestGame.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

using namespace engine;

Ref<Scene> TestGame::createScene() {
    return sceneWith<TestGame>();
}

bool TestGame::init() {
    return initAndPlay({.swallowTouches = false});
}

void TestGame::addInfo() {
    addChild(LayerColor::create(Color4B{120, 200, 250, 255}), -1);
    auto title = Label::createWithTTF("Touch anywhere", "myfont.ttf", 40, {}, TextHAlign::Center);
    title->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(title, 1);
}

void TestGame::directPlay() {
    isPlaying = true;
    gameBegin();
}

void TestGame::gameBegin() {}

bool TestGame::onTouchBegan(Touch* touch) {
    // touchStart() is asked last, so it is not called while paused or in a cut scene; a refused
    // touch is not counted.
    if (isPaused || inCutScene || !touchStart()) return false;
    ++touchesHandled_;
    showEffect(touch->location);
    // Equality rather than >= starts the ending once, even if more touches follow.
    if (touchesHandled_ == kTouchesToFinish) initEndingScene();
    return true;
}
