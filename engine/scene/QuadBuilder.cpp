/*
 * Computes corner positions and texture coordinates for quads without keeping any state. solid
 * places the four corners and the colour, textured calls it and adds the coordinates of a whole
 * region, and texturedPart interpolates between those coordinates for a piece of the region.
 * Rotation and flips are resolved in textured alone, so a change to them reaches texturedPart as
 * well.
 */
#include "engine/scene/QuadBuilder.h"

#include <utility>

namespace engine {

Color4B QuadBuilder::tint(const Color3B& color, uint8_t opacity) {
    // The product is an int of at most 65025, so it cannot overflow before the division, which
    // rounds down: 200 at opacity 128 gives 100.
    auto mul = [&](uint8_t c) { return static_cast<uint8_t>(c * opacity / 255); };
    return {mul(color.r), mul(color.g), mul(color.b), opacity};
}

Quad QuadBuilder::solid(const AffineTransform& toTarget, const Rect& local, Color4B color) {
    Quad q;
    q.bl = {toTarget.apply(Vec2{local.minX(), local.minY()}), 0, 0, color};
    q.br = {toTarget.apply(Vec2{local.maxX(), local.minY()}), 0, 0, color};
    q.tl = {toTarget.apply(Vec2{local.minX(), local.maxY()}), 0, 0, color};
    q.tr = {toTarget.apply(Vec2{local.maxX(), local.maxY()}), 0, 0, color};
    return q;
}

Quad QuadBuilder::textured(const AffineTransform& toTarget, const Rect& local,
                           const Texture2D& texture, const TextureRegion& region, Color4B color) {
    Quad q = solid(toTarget, local, color);
    float tw = texture.pixelsWide() > 0 ? float(texture.pixelsWide()) : 1.0f;
    float th = texture.pixelsHigh() > 0 ? float(texture.pixelsHigh()) : 1.0f;
    const Rect& r = region.pixels;
    // Texture positions of the upright corners (tl, tr, bl, br) in pixels.
    Vec2 tl{r.minX(), r.minY()}, tr{r.maxX(), r.minY()};
    Vec2 bl{r.minX(), r.maxY()}, br{r.maxX(), r.maxY()};
    if (region.rotated) {
        // Packed 90 degrees clockwise: the sheet holds h x w pixels; the upright top edge
        // runs down the sheet's right column.
        float x = r.minX(), y = r.minY(), w = r.size.width, h = r.size.height;
        // With pixels at (100, 50) and an upright size of 30 x 10, the sheet area is 10 wide and
        // 30 high: tl is (110, 50), tr (110, 80), bl (100, 50) and br (100, 80).
        tl = {x + h, y};
        tr = {x + h, y + w};
        bl = {x, y};
        br = {x, y + w};
    }
    // Flips swap the upright corners after the rotation is resolved, so flipX mirrors left and
    // right however the region is packed.
    if (region.flipX) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (region.flipY) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    auto setUv = [&](QuadVertex& v, Vec2 p) {
        v.u = p.x / tw;
        v.v = p.y / th;
    };
    setUv(q.tl, tl);
    setUv(q.tr, tr);
    setUv(q.bl, bl);
    setUv(q.br, br);
    return q;
}

Quad QuadBuilder::texturedPart(const AffineTransform& toTarget, const Rect& local,
                               const Texture2D& texture, const TextureRegion& region,
                               const Rect& fraction, Color4B color) {
    // Only the texture coordinates of this quad are read, so the identity transform and a unit
    // rectangle are enough.
    Quad full = textured(AffineTransform::identity(), {0, 0, 1, 1}, texture, region, color);
    auto uvAt = [&](float s, float t, QuadVertex& v) {
        float bottomU = full.bl.u + (full.br.u - full.bl.u) * s;
        float bottomV = full.bl.v + (full.br.v - full.bl.v) * s;
        float topU = full.tl.u + (full.tr.u - full.tl.u) * s;
        float topV = full.tl.v + (full.tr.v - full.tl.v) * s;
        v.u = bottomU + (topU - bottomU) * t;
        v.v = bottomV + (topV - bottomV) * t;
    };
    Quad q = solid(toTarget, local, color);
    uvAt(fraction.minX(), fraction.minY(), q.bl);
    uvAt(fraction.maxX(), fraction.minY(), q.br);
    uvAt(fraction.minX(), fraction.maxY(), q.tl);
    uvAt(fraction.maxX(), fraction.maxY(), q.tr);
    return q;
}

}  // namespace engine
