/*
 * Fills in a frame animation and works out its length.
 */
#include "engine/assets/Animation.h"

namespace engine {

Ref<Animation> Animation::create(std::vector<Ref<SpriteFrame>> frames, float delayPerUnit,
                                 int loops) {
    auto animation = make<Animation>();
    animation->frames_ = std::move(frames);
    animation->delayPerUnit_ = delayPerUnit;
    animation->loops_ = loops;
    return animation;
}

// Eight frames at 0.1 s give 0.8 s, whatever loops_ is; no frames give 0.
float Animation::getDuration() const {
    return delayPerUnit_ * static_cast<float>(frames_.size());
}

}  // namespace engine
