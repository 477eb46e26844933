#pragma once
// Turns the target to an angle (degrees, clockwise) the shorter way round: from 350 to 10
// it turns 20 degrees forward, not 340 back. The start angle is first brought into
// (-360, 360).

#include "engine/actions/Action.h"

namespace engine {

class RotateTo : public ActionInterval {
  public:
    static Ref<RotateTo> create(float duration, float angle);
    RotateTo(float duration, float angle) : ActionInterval(duration), end_(angle) {}

    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float end_;
    float start_ = 0;
    float diff_ = 0;
};

}  // namespace engine
