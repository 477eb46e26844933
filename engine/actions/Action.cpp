/*
 * Turns frame time into progress: an interval's step() adds dt and passes the elapsed fraction to
 * update(), while an instant action's step() calls update(1) and marks itself done.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    // Kept after stop() and detach(), so ActionManager::removeAction can still look the action up
    // by it.
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::detach() {
    target_ = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::step(float) {}

void Action::update(float) {}

ActionInterval::ActionInterval(float duration) {
    duration_ = std::max(0.0f, duration);
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

bool ActionInterval::isDone() const {
    return elapsed_ >= duration_ - kTimeEpsilon;
}

// A zero duration counts as done at once, so the division is not reached. Negative dt adds
// nothing.
void ActionInterval::step(float dt) {
    elapsed_ += std::max(0.0f, dt);
    // Once the end is reached the last update gets exactly 1, so parts that end there fire.
    update(isDone() ? 1.0f : static_cast<float>(elapsed_ / duration_));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    update(1);
    done_ = true;
}

}  // namespace engine
