#pragma once
// Runs actions at the same time. It lasts as long as its longest part; a shorter part
// finishes at its own end and then waits. Null parts are skipped.

#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Spawn : public ActionInterval {
  public:
    static Ref<Spawn> create(std::vector<Ref<FiniteTimeAction>> actions);
    // Spawn::create(DelayTime::create(1), CallFunc::create(f))
    template <class... More>
    static Ref<Spawn> create(Ref<FiniteTimeAction> first, More&&... more) {
        return create(std::vector<Ref<FiniteTimeAction>>{
            std::move(first), Ref<FiniteTimeAction>(std::forward<More>(more))...});
    }
    explicit Spawn(std::vector<Ref<FiniteTimeAction>> actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void detach() override;
    void update(float t) override;

  private:
    std::vector<Ref<FiniteTimeAction>> parts_;
    std::vector<bool> finished_;
};

}  // namespace engine
