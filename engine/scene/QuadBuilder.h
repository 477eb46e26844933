#pragma once
// Builds the quads nodes emit: corners transformed on the CPU into the current target's
// coordinates, texture coordinates from a rectangle of texture pixels (top-left origin),
// premultiplied vertex colours.

#include "engine/assets/Texture2D.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TextureRegion.h"

namespace engine {

class QuadBuilder {
  public:
    // Colour and opacity as a premultiplied vertex colour.
    static Color4B tint(const Color3B& color, uint8_t opacity);
    // An untextured rectangle (local coordinates) in one colour.
    static Quad solid(const AffineTransform& toTarget, const Rect& local, Color4B color);
    // `local` (a quad in local coordinates) moved into the target: corners transformed,
    // texture coordinates and colours kept.
    static Quad placed(const AffineTransform& toTarget, const Quad& local) {
        Quad q = local;
        q.bl.pos = toTarget.apply(local.bl.pos);
        q.br.pos = toTarget.apply(local.br.pos);
        q.tl.pos = toTarget.apply(local.tl.pos);
        q.tr.pos = toTarget.apply(local.tr.pos);
        return q;
    }
    // `local` shows `region` of `texture`.
    static Quad textured(const AffineTransform& toTarget, const Rect& local,
                         const Texture2D& texture, const TextureRegion& region, Color4B color);
    // `local` shows the part `fraction` (0..1 of the region, origin lower left, y up) of the
    // region; works for rotated and flipped regions alike.
    static Quad texturedPart(const AffineTransform& toTarget, const Rect& local,
                             const Texture2D& texture, const TextureRegion& region,
                             const Rect& fraction, Color4B color);
};

}  // namespace engine
