/*
 * Clears the target's visible flag in update, whatever the progress value, and does nothing
 * without a target.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace engine {

Ref<Hide> Hide::create() {
    return make<Hide>();
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

}  // namespace engine
