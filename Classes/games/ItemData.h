#pragma once
// One difference of a picture pair: a hit circle in the picture's own coordinates (origin at
// the bottom left). The list of a pair comes from its data file, where the circles are given
// as consecutive (x, y, r) triples with y measured from the top.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class ItemData {
  public:
    float x = 0;
    float y = 0;
    float radius = 0;

    ItemData(float x, float y, float radius) : x(x), y(y), radius(radius) {}

    bool isHitBy(const engine::Vec2& point) const;  // strictly closer than the radius

    // The circles of a data file's text in file order, y flipped against the picture's
    // height. Text that does not parse, or has no "data" array, gives none; an incomplete
    // last triple and triples holding anything but numbers are skipped.
    static std::vector<std::unique_ptr<ItemData>> listFromJson(const std::string& json,
                                                               float pictureHeight);
};
