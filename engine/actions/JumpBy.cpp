/*
 * Computes each position from the start point, the share of the offset and the height of the
 * current hop, and carries over moves made by others between updates.
 */
#include "engine/actions/JumpBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

Ref<JumpBy> JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return make<JumpBy>(duration, delta, height, jumps);
}

// A negative count becomes 0, which leaves a straight move without hops.
JumpBy::JumpBy(float duration, const Vec2& delta, float height, int jumps)
    : ActionInterval(duration), delta_(delta), height_(height), jumps_(std::max(0, jumps)) {}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = previousPosition_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Each hop is the parabola 4h·f·(1 − f) over its share f of the time.
    float hop = std::fmod(t * jumps_, 1.0f);
    // Peaks at height_ when hop is 0.5: with 2 jumps that is t = 0.25 and 0.75. At t = 1 hop wraps
    // to 0, so the target lands without lift.
    float lift = height_ * 4 * hop * (1 - hop);
    startPosition_ += target_->getPosition() - previousPosition_;
    previousPosition_ = startPosition_ + Vec2{delta_.x * t, delta_.y * t + lift};
    target_->setPosition(previousPosition_);
}

}  // namespace engine
