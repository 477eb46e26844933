#pragma once
// The current pose of one skeleton: bones, slots and draw order over shared SkeletonData.
// Timelines change the local values; updateWorldTransform() then computes every bone's
// transform into skeleton space (y up, origin at the skeleton's root), which drawing and the
// bounding box read.

#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/spine/Bone.h"
#include "engine/spine/SkeletonData.h"
#include "engine/spine/Slot.h"

namespace engine {

class Skeleton {
  public:
    explicit Skeleton(Ref<SkeletonData> data);  // in the setup pose, world transforms computed
    Skeleton(const Skeleton&) = delete;         // bones and slots point into each other's data
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }  // slot indices, back first

    Bone* findBone(std::string_view name);  // null when absent
    Slot* findSlot(std::string_view name);
    // Shows the named attachment of the slot's skin; an empty name shows nothing.
    // Returns false (and changes nothing) when the skin has no such attachment.
    bool setAttachment(std::string_view slotName, std::string_view attachmentName);
    const RegionAttachment* findAttachment(int slot, std::string_view name) const;

    void setToSetupPose();  // bones and slots
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    // Bounds in skeleton space of every shown region attachment, from the last world
    // transform update; an empty rectangle at the origin when nothing is shown.
    Rect boundingBox() const;

  private:
    Ref<SkeletonData> data_;
    const Skin* skin_ = nullptr;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
};

}  // namespace engine
