#include "engine/actions/ScaleBy.h"

namespace engine {

Ref<ScaleBy> ScaleBy::create(float duration, float factor) {
    return make<ScaleBy>(duration, factor, factor);
}

Ref<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return make<ScaleBy>(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The factors are kept in endX_/endY_; the end scale depends on the start.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

}  // namespace engine
