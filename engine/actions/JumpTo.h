#pragma once
// Jumps the target to a position; the offset is taken when the jump starts.

#include "engine/actions/JumpBy.h"

namespace engine {

class JumpTo : public JumpBy {
  public:
    static Ref<JumpTo> create(float duration, const Vec2& position, float height, int jumps);
    JumpTo(float duration, const Vec2& position, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), end_(position) {}

    void startWithTarget(Node* target) override;

  private:
    Vec2 end_;
};

}  // namespace engine
