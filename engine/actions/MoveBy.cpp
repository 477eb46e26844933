#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

Ref<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    return make<MoveBy>(duration, delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = previousPosition_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the target since the last update moves the path along with it.
    startPosition_ += target_->getPosition() - previousPosition_;
    previousPosition_ = startPosition_ + delta_ * t;
    target_->setPosition(previousPosition_);
}

}  // namespace engine
