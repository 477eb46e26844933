#pragma once
// Runs an interval action again and again; never done. Time left over at the end of a run
// goes into the next run, so the rhythm does not drift.

#include "engine/actions/Action.h"

namespace engine {

class RepeatForever : public Action {
  public:
    static Ref<RepeatForever> create(Ref<ActionInterval> action);
    explicit RepeatForever(Ref<ActionInterval> action) : inner_(std::move(action)) {}

    ActionInterval* getInnerAction() const { return inner_.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void detach() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

  private:
    Ref<ActionInterval> inner_;
};

}  // namespace engine
