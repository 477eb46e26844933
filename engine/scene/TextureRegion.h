#pragma once
// Which pixels of a texture a quad shows: a rectangle in texture pixels (top-left origin,
// upright size), possibly stored rotated in a sprite sheet, possibly mirrored.

#include "engine/base/Geometry.h"

namespace engine {

struct TextureRegion {
    Rect pixels;           // in the texture, top-left origin, upright (unrotated) size
    bool rotated = false;  // stored 90 degrees clockwise in the texture
    bool flipX = false;
    bool flipY = false;
};

}  // namespace engine
