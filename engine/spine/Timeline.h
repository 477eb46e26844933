#pragma once
// Keyframes of one property of one bone or slot. Values are relative to the setup pose:
// rotate adds degrees, translate adds points, scale multiplies; attachment and colour set the
// slot's state. Before the first key a timeline leaves its target alone; after the last key it
// holds the last value. Rotation between two keys turns the shorter way.

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/spine/Curve.h"

namespace engine {

class Skeleton;

class Timeline {
  public:
    enum class Kind { Rotate, Translate, Scale, Attachment, Color };

    struct Key {
        float time = 0;
        float a = 0, b = 0;  // angle, or x and y
        Color4F color;
        std::optional<std::string> attachment;  // empty optional: the slot shows nothing
        Curve curve;                            // from this key to the next
    };

    Timeline(Kind kind, int target) : kind_(kind), target_(target) {}

    Kind kind() const { return kind_; }
    int target() const { return target_; }  // bone index, or slot index for slot timelines
    void addKey(Key key) { keys_.push_back(std::move(key)); }  // in time order
    const std::vector<Key>& keys() const { return keys_; }
    float duration() const { return keys_.empty() ? 0 : keys_.back().time; }

    void apply(Skeleton& skeleton, float time) const;

  private:
    // Index of the last key at or before `time`; -1 before the first key.
    int keyBefore(float time) const;
    float progress(int key, float time) const;  // eased 0..1 towards key + 1
    void applyBone(Skeleton& skeleton, int key, float time) const;
    void applySlot(Skeleton& skeleton, int key, float time) const;

    Kind kind_;
    int target_;
    std::vector<Key> keys_;
};

}  // namespace engine
