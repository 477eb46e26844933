/*
 * Looks up frames by name, builds animations from them and files those in the shared cache for
 * scenes to fetch.
 */
#include "Classes/FrameAnimation.h"

#include "engine/assets/AnimationCache.h"
#include "engine/assets/SpriteFrameCache.h"

using namespace engine;

namespace FrameAnimation {

Ref<Animation> of(const std::vector<std::string>& frameNames, float perFrame, int loops) {
    std::vector<Ref<SpriteFrame>> frames;
    for (const std::string& frameName : frameNames) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
            frames.emplace_back(frame);
    }
    return Animation::create(std::move(frames), perFrame, loops);
}

void cache(const std::vector<std::string>& frameNames, float perFrame, int loops,
           const std::string& name) {
    AnimationCache::getInstance()->addAnimation(of(frameNames, perFrame, loops), name);
}

void cacheLoading() {
    // The second frame returns as the fourth, so the loop swings 1, 2, 3, 2 and takes 4 x 0.2 =
    // 0.8 s.
    cache({"load_1.png", "load_2.png", "load_3.png", "load_2.png"}, 0.2f, -1, "load_anim");
}

}  // namespace FrameAnimation
