#pragma once
// Runs an action a number of times back to back; an instant action fires that many times
// in one step.

#include "engine/actions/Action.h"

namespace engine {

class Repeat : public ActionInterval {
  public:
    static Ref<Repeat> create(Ref<FiniteTimeAction> action, unsigned times);
    Repeat(Ref<FiniteTimeAction> action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void detach() override;
    void update(float t) override;

  private:
    Ref<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;  // runs of the inner action finished so far
};

}  // namespace engine
