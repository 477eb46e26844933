#pragma once
// Everything a skeleton file describes, shared read-only by every Skeleton made from it:
// bones (parents first), slots (in setup draw order), skins, animations and the atlas that
// holds the pictures. Made by SkeletonJson.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/spine/AnimationClip.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/BoneData.h"
#include "engine/spine/Skin.h"
#include "engine/spine/SlotData.h"

namespace engine {

class SkeletonData : public Object {
  public:
    Size size;  // "skeleton": width and height as written (informative only)
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;
    std::vector<AnimationClip> animations;
    Ref<Atlas> atlas;  // keeps the regions and page textures alive; may be null

    int findBone(std::string_view name) const;  // index or -1
    int findSlot(std::string_view name) const;  // index or -1
    const Skin* findSkin(std::string_view name) const;
    const Skin* defaultSkin() const { return findSkin("default"); }
    const AnimationClip* findAnimation(std::string_view name) const;
};

}  // namespace engine
