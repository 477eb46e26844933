#pragma once
// Base of the eases: runs an interval action with its progress bent by a curve. The eased
// action lasts as long as the inner one.

#include "engine/actions/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
  public:
    ActionInterval* getInnerAction() const { return inner_.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void detach() override;
    void update(float t) override;

  protected:
    explicit ActionEase(Ref<ActionInterval> action);
    virtual float ease(float t) const = 0;  // the curve, 0 at 0 and 1 at 1

  private:
    Ref<ActionInterval> inner_;
};

}  // namespace engine
