#pragma once
// Runs an action faster or slower: each step hands the action dt × speed.

#include "engine/actions/Action.h"

namespace engine {

class Speed : public Action {
  public:
    static Ref<Speed> create(Ref<Action> action, float speed);
    Speed(Ref<Action> action, float speed) : inner_(std::move(action)), speed_(speed) {}

    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    Action* getInnerAction() const { return inner_.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void detach() override;
    bool isDone() const override { return !inner_ || inner_->isDone(); }
    void step(float dt) override;

  private:
    Ref<Action> inner_;
    float speed_;
};

}  // namespace engine
