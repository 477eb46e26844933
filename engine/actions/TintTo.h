#pragma once
// Changes the target's colour from its current one to a given one.

#include "engine/actions/Action.h"
#include "engine/base/Color.h"

namespace engine {

class TintTo : public ActionInterval {
  public:
    static Ref<TintTo> create(float duration, const Color3B& color);
    static Ref<TintTo> create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    TintTo(float duration, const Color3B& color) : ActionInterval(duration), to_(color) {}

    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Color3B to_;
    Color3B from_;
};

}  // namespace engine
