/*
 * Shows the target on each update, whatever time is passed in.
 */
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace engine {

Ref<Show> Show::create() {
    return make<Show>();
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

}  // namespace engine
