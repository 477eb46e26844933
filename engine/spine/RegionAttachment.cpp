#include "engine/spine/RegionAttachment.h"

#include <cmath>
#include <numbers>

namespace engine {

void RegionAttachment::updateCorners() {
    // The quad covers the packed part of the region, placed where it sat in the untrimmed
    // picture, which is stretched to width x height around the attachment's origin.
    float left = -width / 2, bottom = -height / 2, right = width / 2, top = height / 2;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        float sx = width / float(region->originalWidth);
        float sy = height / float(region->originalHeight);
        left += float(region->offsetX) * sx;
        bottom += float(region->offsetY) * sy;
        right = left + float(region->width) * sx;
        top = bottom + float(region->height) * sy;
    }
    float radians = rotation * std::numbers::pi_v<float> / 180;
    float cosine = std::cos(radians), sine = std::sin(radians);
    AffineTransform place{cosine * scaleX, sine * scaleX, -sine * scaleY, cosine * scaleY, x, y};
    corners_ = {place.apply(Vec2{left, bottom}), place.apply(Vec2{right, bottom}),
                place.apply(Vec2{left, top}), place.apply(Vec2{right, top})};
}

RegionAttachment::Corners RegionAttachment::worldCorners(
    const AffineTransform& boneToSkeleton) const {
    Corners out;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = boneToSkeleton.apply(corners_[i]);
    return out;
}

std::array<Vec2, 4> RegionAttachment::textureCoords() const {
    if (!region) return {};
    float u = region->u, v = region->v, u2 = region->u2, v2 = region->v2;
    if (region->rotated) {
        // Stored turned 90 degrees clockwise: the picture's top edge runs down the right side.
        return {Vec2{u, v}, Vec2{u, v2}, Vec2{u2, v}, Vec2{u2, v2}};
    }
    return {Vec2{u, v2}, Vec2{u2, v2}, Vec2{u, v}, Vec2{u2, v}};
}

}  // namespace engine
