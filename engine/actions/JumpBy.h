#pragma once
// Moves the target by an offset in a number of parabolic hops of a given height. Like
// moves, jumps stack with other changes of position made while they run.

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class JumpBy : public ActionInterval {
  public:
    static Ref<JumpBy> create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy(float duration, const Vec2& delta, float height, int jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

}  // namespace engine
