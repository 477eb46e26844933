#pragma once
// One thing hidden in a picture of the hidden-picture game: its centre in the picture's
// coordinates (origin at the lower left, as on screen) and the radius within which a touch
// finds it.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

struct ItemDataH {
    float x = 0;
    float y = 0;
    float radius = 0;

    bool isHitBy(const engine::Vec2& point) const;  // strictly closer than the radius
    bool operator==(const ItemDataH&) const = default;

    // The things of one data file: {"data": [x, y, radius, ...]}, integers, three per thing.
    // A text that is not JSON, lacks the "data" array or holds anything but integers gives no
    // things at all; numbers left over after the last whole triple are dropped. Whatever was
    // wrong is described in `problem` (empty when the file was sound).
    static std::vector<ItemDataH> readList(const std::string& json, std::string& problem);
};
