#pragma once
// Removes the target from its parent, by default with cleanup (its actions and timers stop).
// The target may be destroyed by this; the actions around it then stop at once.

#include "engine/actions/Action.h"

namespace engine {

class RemoveSelf : public ActionInstant {
  public:
    static Ref<RemoveSelf> create(bool cleanup = true);
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

    void update(float t) override;

  private:
    bool cleanup_;
};

}  // namespace engine
