/*
 * Turns an end position into the offset that MoveBy::update then plays.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

Ref<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return make<MoveTo>(duration, position);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out on each start, so a second run from the end position has a zero offset.
    delta_ = end_ - target->getPosition();
}

}  // namespace engine
