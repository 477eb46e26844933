#pragma once
// Moves the target to a position; the offset is taken when the move starts.

#include "engine/actions/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
  public:
    static Ref<MoveTo> create(float duration, const Vec2& position);
    MoveTo(float duration, const Vec2& position) : MoveBy(duration, {}), end_(position) {}

    void startWithTarget(Node* target) override;

  private:
    Vec2 end_;
};

}  // namespace engine
