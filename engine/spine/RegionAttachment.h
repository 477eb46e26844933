#pragma once
// A rectangular picture fixed to a slot's bone: an atlas region placed at (x, y) with a
// rotation (counter-clockwise degrees) and scale in the bone's space, stretched to
// width x height. Trimmed regions keep their place inside the untrimmed rectangle.

#include <array>
#include <string>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/spine/Atlas.h"

namespace engine {

struct RegionAttachment {
    // Corner order of the quads: bottom-left, bottom-right, top-left, top-right.
    using Corners = std::array<Vec2, 4>;

    std::string name;  // the attachment's name in the skin
    std::string path;  // the atlas region's name (the attachment's name unless the file says)
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4F color;
    const AtlasRegion* region = nullptr;  // null when the atlas lacks it: nothing is drawn

    // Recomputes the corners in bone space; call after changing the fields above.
    void updateCorners();
    const Corners& boneCorners() const { return corners_; }
    Corners worldCorners(const AffineTransform& boneToSkeleton) const;
    // Texture coordinates of the corners, in the same order (v = 0 at the top of the page).
    std::array<Vec2, 4> textureCoords() const;

  private:
    Corners corners_{};
};

}  // namespace engine
