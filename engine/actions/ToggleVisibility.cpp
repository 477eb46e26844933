/*
 * Each update flips the current flag, so a second update undoes the first.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace engine {

Ref<ToggleVisibility> ToggleVisibility::create() {
    return make<ToggleVisibility>();
}

void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

}  // namespace engine
