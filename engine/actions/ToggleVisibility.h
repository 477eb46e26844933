#pragma once
// Flips the target's visibility.

#include "engine/actions/Action.h"

namespace engine {

class ToggleVisibility : public ActionInstant {
  public:
    static Ref<ToggleVisibility> create();

    void update(float t) override;
};

}  // namespace engine
