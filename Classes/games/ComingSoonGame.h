#pragma once
// The stand-in for a game that is not built yet: the shared game frame with a friendly
// "coming soon" card. The player leaves through the pause panel or the back key like any game.

#include "Classes/GameScene.h"
#include "engine/scene/Scene.h"

class ComingSoonGame : public GameScene {
  public:
    static engine::Ref<engine::Scene> createScene();
    bool init() override;
    void directPlay() override;

  private:
    void addCard();
};
