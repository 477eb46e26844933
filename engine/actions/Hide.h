#pragma once
// Makes the target invisible.

#include "engine/actions/Action.h"

namespace engine {

class Hide : public ActionInstant {
  public:
    static Ref<Hide> create();

    void update(float t) override;
};

}  // namespace engine
