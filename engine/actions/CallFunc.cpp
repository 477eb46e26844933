/*
 * Runs the stored callback from update and ignores the progress value; an empty function is
 * skipped, where calling it would throw std::bad_function_call.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

Ref<CallFunc> CallFunc::create(std::function<void()> function) {
    return make<CallFunc>(std::move(function));
}

void CallFunc::update(float) {
    if (function_) function_();
}

}  // namespace engine
