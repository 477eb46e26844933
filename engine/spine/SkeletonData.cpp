/*
 * Finds bones, slots, skins and animations by exact name with a linear scan, so the first of
 * several equal names wins. SkeletonReader also searches bones and slots while it is still filling
 * them, and then sees only the entries added so far.
 */
#include "engine/spine/SkeletonData.h"

namespace engine {

namespace {

template <class Items>
int indexByName(const Items& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

int SkeletonData::findBone(std::string_view name) const {
    return indexByName(bones, name);
}

int SkeletonData::findSlot(std::string_view name) const {
    return indexByName(slots, name);
}

const Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const Skin& skin : skins) {
        if (skin.name() == name) return &skin;
    }
    return nullptr;
}

const AnimationClip* SkeletonData::findAnimation(std::string_view name) const {
    for (const AnimationClip& clip : animations) {
        if (clip.name() == name) return &clip;
    }
    return nullptr;
}

}  // namespace engine
