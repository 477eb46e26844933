#pragma once
// Turns the target by an angle (degrees, clockwise positive).

#include "engine/actions/Action.h"

namespace engine {

class RotateBy : public ActionInterval {
  public:
    static Ref<RotateBy> create(float duration, float angle);
    RotateBy(float duration, float angle) : ActionInterval(duration), angle_(angle) {}

    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float angle_;
    float start_ = 0;
};

}  // namespace engine
