#pragma once
// The launch splash: fills the shared state and the menu record, fades the splash picture in,
// plays the title sound at 1 s and at 2.5 s opens the consent scene on the first start or the
// main menu afterwards.

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class LogoScene : public engine::Layer {
  public:
    static engine::Ref<engine::Scene> createScene();
    bool init() override;

    void initGameType();  // Util and its GAME_INFO
    void makeBg();        // the splash and the timed scene change

  private:
    void playTitle();
    void goNextScene();
    static bool consented();  // the consent screen was accepted once
};
