/*
 * Samples a keyframed property at a given time and writes the result into one bone or slot of a
 * skeleton. apply() finds the key at or before the time, then hands it to the bone or slot path,
 * which takes the eased progress towards the following key where the value blends. Bone values are
 * combined with the setup pose, not the bone's current one, so applying again does not accumulate.
 */
#include "engine/spine/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/spine/Skeleton.h"

namespace engine {

namespace {

float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

// Turning from one angle to the other the shorter way.
float lerpAngle(float from, float to, float t) {
    // remainder() brings the difference into -180..180: from 350 to 10 it is -340, which becomes
    // 20, so t = 0.5 gives 360 rather than 180.
    return from + std::remainder(to - from, 360.0f) * t;
}

Color4F lerpColor(const Color4F& from, const Color4F& to, float t) {
    return {lerp(from.r, to.r, t), lerp(from.g, to.g, t), lerp(from.b, to.b, t),
            lerp(from.a, to.a, t)};
}

}  // namespace

int Timeline::keyBefore(float time) const {
    // The search needs keys in ascending time; of several keys with the same time the last one is
    // taken.
    auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Key& key) { return t < key.time; });
    return static_cast<int>(after - keys_.begin()) - 1;
}

float Timeline::progress(int key, float time) const {
    if (key + 1 >= static_cast<int>(keys_.size())) return 0;  // holding the last key
    const Key& from = keys_[key];
    float span = keys_[key + 1].time - from.time;
    if (span <= 0) return 1;
    return from.curve.ease((time - from.time) / span);
}

void Timeline::apply(Skeleton& skeleton, float time) const {
    int key = keyBefore(time);
    if (key < 0) return;
    if (kind_ == Kind::Attachment || kind_ == Kind::Color) {
        applySlot(skeleton, key, time);
    } else {
        applyBone(skeleton, key, time);
    }
}

void Timeline::applyBone(Skeleton& skeleton, int key, float time) const {
    if (target_ < 0 || target_ >= static_cast<int>(skeleton.bones().size())) return;
    Bone& bone = skeleton.bones()[target_];
    const Key& from = keys_[key];
    // On the last key both ends are the same key, so its value is held.
    const Key& to = keys_[std::min<size_t>(key + 1, keys_.size() - 1)];
    float t = progress(key, time);
    switch (kind_) {
        case Kind::Rotate:
            bone.rotation = bone.data->rotation + lerpAngle(from.a, to.a, t);
            break;
        case Kind::Translate:
            bone.x = bone.data->x + lerp(from.a, to.a, t);
            bone.y = bone.data->y + lerp(from.b, to.b, t);
            break;
        case Kind::Scale:
            bone.scaleX = bone.data->scaleX * lerp(from.a, to.a, t);
            bone.scaleY = bone.data->scaleY * lerp(from.b, to.b, t);
            break;
        default:
            break;
    }
}

void Timeline::applySlot(Skeleton& skeleton, int key, float time) const {
    if (target_ < 0 || target_ >= static_cast<int>(skeleton.slots().size())) return;
    Slot& slot = skeleton.slots()[target_];
    const Key& from = keys_[key];
    if (kind_ == Kind::Attachment) {
        // Attachments switch at the key, without blending or easing.
        slot.attachment =
            from.attachment ? skeleton.findAttachment(target_, *from.attachment) : nullptr;
        return;
    }
    const Key& to = keys_[std::min<size_t>(key + 1, keys_.size() - 1)];
    slot.color = lerpColor(from.color, to.color, progress(key, time));
}

}  // namespace engine
