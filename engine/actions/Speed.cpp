/*
 * Forwards start, stop and detach to an inner action, which may be null, and scales its steps. The
 * base is started first and stopped last.
 */
#include "engine/actions/Speed.h"

namespace engine {

Ref<Speed> Speed::create(Ref<Action> action, float speed) {
    return make<Speed>(std::move(action), speed);
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void Speed::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

void Speed::detach() {
    if (inner_) inner_->detach();
    Action::detach();
}

void Speed::step(float dt) {
    if (inner_ && target_) inner_->step(dt * speed_);
}

}  // namespace engine
