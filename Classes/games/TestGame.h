#pragma once
// A minimal game on the shared frame, opened from the stand-in menu: a touch shows the star
// burst where it lands, and the fifth touch finishes the game with the ending scene. It lets
// the frame (pause panel, sound switch, back key, ending, exit) run before the real games exist.

#include "Classes/GameScene.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Scene.h"

class TestGame : public GameScene {
  public:
    static constexpr int kTouchesToFinish = 5;

    static engine::Ref<engine::Scene> createScene();
    bool init() override;
    void addInfo() override;
    void directPlay() override;
    void gameBegin() override;

    int touchesHandled() const { return touchesHandled_; }

  private:
    bool onTouchBegan(engine::Touch* touch) override;

    int touchesHandled_ = 0;
};
