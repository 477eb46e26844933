#pragma once
// The runner's own small scene, shown when it is built without the app: a coloured
// background, a picture, a title and a button that logs, plays an effect and counts taps.
// It exercises drawing, touches, sound and the log, so the runner can be checked by itself.

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine

namespace host {

class RunnerTestLayer : public engine::Layer {
  public:
    static constexpr engine::Vec2 kButtonCentre{512, 150};
    // The back key ends the app with a code of its own, so a run shows that the app ended it.
    static constexpr int kBackExitCode = 7;

    static engine::Ref<engine::Scene> createScene();
    bool init() override;
    void onEnter() override;

  private:
    void onButton();
    void onKeyBack();

    engine::Label* counter_ = nullptr;
    int taps_ = 0;
};

}  // namespace host
