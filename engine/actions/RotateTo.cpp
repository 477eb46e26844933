#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

Ref<RotateTo> RotateTo::create(float duration, float angle) {
    return make<RotateTo>(duration, angle);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (!target_) return;
    // The way there may pass 360 (350 -> 370); the end is the angle asked for.
    target_->setRotation(t >= 1 ? end_ : start_ + diff_ * t);
}

}  // namespace engine
