/*
 * Samples the opacity at the start, then sets a rounded blend of start and end on each update.
 */
#include "engine/actions/FadeTo.h"

#include "engine/actions/LerpByte.h"
#include "engine/scene/Node.h"

namespace engine {

Ref<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return make<FadeTo>(duration, opacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here rather than in the constructor, so earlier actions may still change the opacity.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

}  // namespace engine
