/*
 * Only builds the action; the class adds no update of its own, just a duration.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

Ref<DelayTime> DelayTime::create(float duration) {
    return make<DelayTime>(duration);
}

}  // namespace engine
