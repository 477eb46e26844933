/*
 * Supplies only the factory; the stepwise change of opacity is inherited from FadeTo.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

Ref<FadeOut> FadeOut::create(float duration) {
    return make<FadeOut>(duration);
}

}  // namespace engine
