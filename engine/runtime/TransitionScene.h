#pragma once
// A scene that shows the change from the running scene to a new one over a duration. It runs
// the hooks of both: the old scene's exit-transition-start and the new scene's enter when it
// starts, the old scene's exit and the new scene's enter-transition-finished when it ends.
// Input is dropped while it runs. When time is up it hands over to the new scene.

#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
  public:
    bool initWithDuration(float duration, Ref<Scene> scene);

    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    float progress() const;  // 0..1 of the duration

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;

  protected:
    float elapsed_ = 0;

  private:
    void finish();

    Ref<Scene> in_;
    Ref<Scene> out_;
    float duration_ = 0;
    bool finished_ = false;
};

}  // namespace engine
