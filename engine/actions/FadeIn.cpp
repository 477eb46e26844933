/*
 * Supplies only the factory; sampling and blending the opacity are inherited from FadeTo.
 */
#include "engine/actions/FadeIn.h"

namespace engine {

Ref<FadeIn> FadeIn::create(float duration) {
    return make<FadeIn>(duration);
}

}  // namespace engine
