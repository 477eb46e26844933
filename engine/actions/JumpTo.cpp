/*
 * Turns an end position into the offset that JumpBy::update then plays.
 */
#include "engine/actions/JumpTo.h"

#include "engine/scene/Node.h"

namespace engine {

Ref<JumpTo> JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return make<JumpTo>(duration, position, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Replaces the empty offset from the constructor, anew on each start, so a repeated jump
    // measures from where the target then stands.
    delta_ = end_ - target->getPosition();
}

}  // namespace engine
