#pragma once
// Runs actions one after another. Each part starts on the step in which the previous one
// ends; instant parts fire on the step their time is reached, so several instant parts at
// the same time all fire in that step, in order, and a sequence of only instant parts is
// done after one step. Null parts are skipped.

#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Sequence : public ActionInterval {
  public:
    static Ref<Sequence> create(std::vector<Ref<FiniteTimeAction>> actions);
    // Sequence::create(DelayTime::create(1), CallFunc::create(f))
    template <class... More>
    static Ref<Sequence> create(Ref<FiniteTimeAction> first, More&&... more) {
        return create(std::vector<Ref<FiniteTimeAction>>{
            std::move(first), Ref<FiniteTimeAction>(std::forward<More>(more))...});
    }
    explicit Sequence(std::vector<Ref<FiniteTimeAction>> actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void detach() override;
    void update(float t) override;

  private:
    std::vector<Ref<FiniteTimeAction>> parts_;
    std::vector<float> ends_;  // time at which each part ends, from the sequence's start
    size_t current_ = 0;       // the part that runs now
    bool currentStarted_ = false;
};

}  // namespace engine
