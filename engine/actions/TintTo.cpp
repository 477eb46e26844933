/*
 * Blends each colour channel separately between two stored colours.
 */
#include "engine/actions/TintTo.h"

#include "engine/actions/LerpByte.h"
#include "engine/scene/Node.h"

namespace engine {

Ref<TintTo> TintTo::create(float duration, const Color3B& color) {
    return make<TintTo>(duration, color);
}

Ref<TintTo> TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return make<TintTo>(duration, Color3B{red, green, blue});
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so the blend begins from whatever colour earlier changes
    // have left on the target.
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(
        {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

}  // namespace engine
