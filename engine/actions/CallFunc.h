#pragma once
// Calls a function once, when its time is reached.

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
  public:
    static Ref<CallFunc> create(std::function<void()> function);
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}

    void update(float t) override;

  private:
    std::function<void()> function_;
};

}  // namespace engine
