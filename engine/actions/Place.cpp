/*
 * Sets the stored position in one step, overwriting the current one, and does nothing without a
 * target.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine {

Ref<Place> Place::create(const Vec2& position) {
    return make<Place>(position);
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
