#pragma once
// Makes the target visible.

#include "engine/actions/Action.h"

namespace engine {

class Show : public ActionInstant {
  public:
    static Ref<Show> create();

    void update(float t) override;
};

}  // namespace engine
