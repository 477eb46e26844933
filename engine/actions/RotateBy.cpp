/*
 * Adds a share of the angle to the rotation found at the start. Angles are not wrapped, so 720
 * makes two full turns.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

Ref<RotateBy> RotateBy::create(float duration, float angle) {
    return make<RotateBy>(duration, angle);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // Computed from start_ each time, so rotation set by others during the run is overwritten.
    if (target_) target_->setRotation(start_ + angle_ * t);
}

}  // namespace engine
