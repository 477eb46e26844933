/*
 * Forwards start, stop and detach to the inner action but drives it through update() alone, so
 * only the ease's own clock runs.
 */
#include "engine/actions/ActionEase.h"

namespace engine {

// The base is initialised first, so the duration is read before the action is moved.
ActionEase::ActionEase(Ref<ActionInterval> action)
    : ActionInterval(action ? action->getDuration() : 0), inner_(std::move(action)) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::detach() {
    if (inner_) inner_->detach();
    ActionInterval::detach();
}

void ActionEase::update(float t) {
    // The end bypasses the curve, so the inner action gets exactly 1.
    if (inner_ && target_) inner_->update(t >= 1 ? 1.0f : ease(t));
}

}  // namespace engine
