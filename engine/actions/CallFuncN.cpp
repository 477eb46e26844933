/*
 * Hands the current target to the stored callback, and skips the call when either of the two is
 * missing.
 */
#include "engine/actions/CallFuncN.h"

namespace engine {

Ref<CallFuncN> CallFuncN::create(std::function<void(Node*)> function) {
    return make<CallFuncN>(std::move(function));
}

void CallFuncN::update(float) {
    if (function_ && target_) function_(target_);
}

}  // namespace engine
