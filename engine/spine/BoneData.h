#pragma once
// The setup pose of one bone, as the skeleton file gives it (already multiplied by the load
// scale). Rotation is counter-clockwise degrees, y up.

#include <string>

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone, -1 for a root; parents come before children
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float length = 0;
};

}  // namespace engine
