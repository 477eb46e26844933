#pragma once
// A bone's current pose: local values that timelines change, and the bone-to-skeleton
// transform that Skeleton::updateWorldTransform computes from them (parent's transform, then
// translation, counter-clockwise rotation and scale).

#include "engine/base/AffineTransform.h"
#include "engine/spine/BoneData.h"

namespace engine {

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    AffineTransform world;  // bone space -> skeleton space

    void setToSetupPose();
    AffineTransform localTransform() const;

    Vec2 worldPosition() const { return {world.tx, world.ty}; }
    float worldRotation() const;  // counter-clockwise degrees of the bone's x axis
    float worldScaleX() const;    // length of the bone's x axis in skeleton space
    float worldScaleY() const;
};

}  // namespace engine
