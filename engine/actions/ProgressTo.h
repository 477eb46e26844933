#pragma once
// Changes a progress timer's percentage from its current value to a given one. Other
// targets are left alone.

#include "engine/actions/Action.h"

namespace engine {

class ProgressTo : public ActionInterval {
  public:
    static Ref<ProgressTo> create(float duration, float percentage);
    ProgressTo(float duration, float percentage) : ActionInterval(duration), to_(percentage) {}

    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float to_;
    float from_ = 0;
};

}  // namespace engine
