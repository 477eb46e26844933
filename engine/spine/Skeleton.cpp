/*
 * Poses one skeleton over shared SkeletonData and turns local bone values into world transforms.
 * The constructor picks a skin, links each bone and slot to its setup record, then resets the pose
 * and computes the transforms, in that order. Later bone changes reach the world transforms, and
 * through them boundingBox(), only after another updateWorldTransform(), while a changed
 * attachment counts at once.
 */
#include "engine/spine/Skeleton.h"

#include <algorithm>

namespace engine {

Skeleton::Skeleton(Ref<SkeletonData> data) : data_(std::move(data)) {
    skin_ = data_->defaultSkin();
    // Without a "default" skin the first one is used. This must come before setToSetupPose(),
    // which looks attachments up in skin_.
    if (!skin_ && !data_->skins.empty()) skin_ = &data_->skins.front();
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].data = &data_->bones[i];
        bones_[i].parent = data_->bones[i].parent;
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i].data = &data_->slots[i];
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
    int index = data_->findBone(name);
    return index < 0 ? nullptr : &bones_[index];
}

Slot* Skeleton::findSlot(std::string_view name) {
    int index = data_->findSlot(name);
    return index < 0 ? nullptr : &slots_[index];
}

const RegionAttachment* Skeleton::findAttachment(int slot, std::string_view name) const {
    return skin_ ? skin_->find(slot, name) : nullptr;
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view attachmentName) {
    int slot = data_->findSlot(slotName);
    // An unknown slot is refused too, even when the attachment name is empty.
    if (slot < 0) return false;
    if (attachmentName.empty()) {
        slots_[slot].attachment = nullptr;
        return true;
    }
    const RegionAttachment* attachment = findAttachment(slot, attachmentName);
    if (!attachment) return false;
    slots_[slot].attachment = attachment;
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones_)
        bone.setToSetupPose();
}

// Puts the draw order back to 0, 1, 2, ... and restores colours. A setup attachment that the skin
// lacks becomes null, so the slot shows nothing.
void Skeleton::setSlotsToSetupPose() {
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        drawOrder_[i] = static_cast<int>(i);
        slot.color = slot.data->color;
        slot.attachment = slot.data->attachmentName.empty()
                              ? nullptr
                              : findAttachment(static_cast<int>(i), slot.data->attachmentName);
    }
}

void Skeleton::updateWorldTransform() {
    // The loader puts parents before their children, so one pass suffices.
    for (Bone& bone : bones_) {
        AffineTransform local = bone.localTransform();
        bone.world = bone.parent >= 0 ? bones_[bone.parent].world * local : local;
    }
}

Rect Skeleton::boundingBox() const {
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int index : drawOrder_) {
        const Slot& slot = slots_[index];
        if (!slot.attachment) continue;
        for (Vec2 p : slot.attachment->worldCorners(bones_[slot.data->bone].world)) {
            // The first corner seeds all four limits; starting from the zeros would stretch a box
            // from x 5..8 to 0..8.
            minX = any ? std::min(minX, p.x) : p.x;
            minY = any ? std::min(minY, p.y) : p.y;
            maxX = any ? std::max(maxX, p.x) : p.x;
            maxY = any ? std::max(maxY, p.y) : p.y;
            any = true;
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
