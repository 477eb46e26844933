#pragma once
// Calls a function with the target node once, when its time is reached.

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class CallFuncN : public ActionInstant {
  public:
    static Ref<CallFuncN> create(std::function<void(Node*)> function);
    explicit CallFuncN(std::function<void(Node*)> function) : function_(std::move(function)) {}

    void update(float t) override;

  private:
    std::function<void(Node*)> function_;
};

}  // namespace engine
