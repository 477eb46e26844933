/*
 * Keeps one shared map from names to animations, created on first use. The map holds a reference
 * to each animation, while getAnimation() hands out a plain pointer, so a caller that keeps it
 * past a removal or replacement needs its own Ref.
 */
#include "engine/assets/AnimationCache.h"

#include <memory>

#include "engine/base/Log.h"

namespace engine {

namespace {
std::unique_ptr<AnimationCache>& instance() {
    static std::unique_ptr<AnimationCache> cache;
    return cache;
}
}  // namespace

AnimationCache* AnimationCache::getInstance() {
    auto& cache = instance();
    if (!cache) cache = std::make_unique<AnimationCache>();
    return cache.get();
}

void AnimationCache::destroyInstance() {
    instance().reset();
}

void AnimationCache::addAnimation(Ref<Animation> animation, const std::string& name) {
    if (!animation) return;
    animations_[name] = std::move(animation);
    // Forgets the earlier miss, so the name is logged again if it is later removed and asked for.
    reportedMissing_.erase(name);
}

Animation* AnimationCache::getAnimation(const std::string& name) {
    auto found = animations_.find(name);
    if (found != animations_.end()) return found->second.get();
    if (reportedMissing_.insert(name).second) {
        log("AnimationCache: animation not found: %s", name.c_str());
    }
    return nullptr;
}

void AnimationCache::removeAnimation(const std::string& name) {
    animations_.erase(name);
}

void AnimationCache::removeAll() {
    animations_.clear();
}

}  // namespace engine
