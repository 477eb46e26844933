#pragma once
// Changes the target's opacity from its current value to a given one.

#include <cstdint>

#include "engine/actions/Action.h"

namespace engine {

class FadeTo : public ActionInterval {
  public:
    static Ref<FadeTo> create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}

    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    uint8_t to_;
    uint8_t from_ = 255;
};

}  // namespace engine
