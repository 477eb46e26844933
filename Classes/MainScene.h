#pragma once
// A stand-in main menu until the real one is written: the eight game buttons at their places.
// A button stores the game's number in Util and opens the game with a 3 s fade.

#include "Classes/popups/ToastBoxDelegate.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class MainScene : public engine::Layer, public ToastBoxDelegate {
  public:
    static engine::Ref<engine::Scene> createScene();
    bool init() override;
    void clickedButtonAtIndex(ToastBox* box, int index) override;

    void gameCallBack(engine::Object* sender);

    // The place of game button `index` (0 to 7) for a window of height `winHeight`.
    static engine::Vec2 gameButtonPosition(int index, float winHeight);
    // The scene of game `index`; null outside 0 to 7.
    static engine::Ref<engine::Scene> createGameScene(int index);

  private:
    void makeMenu();

    bool launching_ = false;
};
