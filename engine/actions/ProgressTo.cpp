/*
 * Blends a timer's percentage from the value found at the start to the given one, checking the
 * target's type at both steps.
 */
#include "engine/actions/ProgressTo.h"

#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"

namespace engine {

Ref<ProgressTo> ProgressTo::create(float duration, float percentage) {
    return make<ProgressTo>(duration, percentage);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        from_ = timer->getPercentage();
    } else {
        // Logged once per start; the action still runs for its full duration, so a sequence around
        // it keeps its timing.
        log("ProgressTo: the target is not a progress timer");
    }
}

void ProgressTo::update(float t) {
    // The cast also gives null for a null target_, so one test covers both cases.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) {
        timer->setPercentage(from_ + (to_ - from_) * t);
    }
}

}  // namespace engine
