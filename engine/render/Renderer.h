#pragma once
// The narrow interface between the scene graph and a renderer. Nodes transform their vertices
// on the CPU into the coordinates of the current target (design points for the frame, pixels
// of a render target) and emit quads, clip and target commands. The renderer batches quads
// (one draw call per run of the same texture and blend) and flushes on every state change.

#include <span>

#include "engine/assets/Image.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/BlendFunc.h"

namespace engine {

struct QuadVertex {
    Vec2 pos;            // in the current target's coordinates
    float u = 0, v = 0;  // texture coordinates, v = 0 at the top row of the image
    Color4B color;       // premultiplied tint: rgb already multiplied by a
};

struct Quad {
    QuadVertex bl, br, tl, tr;

    // Whether its edges run along the target's axes, unrotated.
    bool isUpright() const {
        return bl.pos.x == tl.pos.x && br.pos.x == tr.pos.x && bl.pos.y == br.pos.y &&
               tl.pos.y == tr.pos.y;
    }
    // Whether its texture coordinates run along the texture's axes, unrotated.
    bool showsUprightTexels() const {
        return bl.u == tl.u && br.u == tr.u && bl.v == br.v && tl.v == tr.v;
    }
};

// An offscreen colour + stencil buffer; its texture can be drawn like any other.
class RenderTarget : public Object {
  public:
    virtual Ref<Texture2D> texture() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    // Starts a frame on the window (or headless surface) with a projection of `designSize`.
    virtual void beginFrame(Size designSize) = 0;
    // Flushes and presents.
    virtual void endFrame() = 0;

    // Makes the texture's GPU copy ahead of its first draw (a renderer without one: nothing).
    virtual void uploadTexture(Texture2D* /*texture*/) {}

    // Draws textured quads; a null texture draws the vertex colour alone.
    virtual void drawQuads(Texture2D* texture, BlendFunc blend, std::span<const Quad> quads) = 0;

    // Stencil clipping, nestable: draws between beginClipMask and endClipMask only mark the
    // mask (fragments with alpha <= alphaThreshold are dropped; threshold 1 or more means the
    // quad's rectangle counts). Draws after endClipMask show inside the mask, or outside it when
    // inverted, until popClip.
    virtual void beginClipMask(float alphaThreshold, bool inverted) = 0;
    virtual void endClipMask() = 0;
    virtual void popClip() = 0;
    // True while a mask whose quads count as whole rectangles is drawn: transparent pixels
    // then matter, so nodes must not leave them out.
    virtual bool marksWholeQuads() const { return false; }

    // Render targets: draws between pushTarget and popTarget go into the target, whose
    // projection is its own pixel size with the origin at the lower left.
    virtual Ref<RenderTarget> createRenderTarget(int width, int height) = 0;
    virtual void pushTarget(RenderTarget* target) = 0;
    virtual void clearTarget(Color4F color) = 0;  // the current target: colour and stencil
    virtual void popTarget() = 0;

    // Pixels of a target (row 0 at the top) or of the last finished frame.
    virtual bool readTargetPixels(RenderTarget* target, Image& out) = 0;
    virtual bool readFramePixels(Image& out) = 0;

    // Draw calls issued in the last finished frame (for benchmarks and tests of batching).
    virtual int drawCallsLastFrame() const = 0;

    // Frees what no frame used since the last call (shader programs a driver keeps megabytes
    // for); called as the scene changes. What is freed is made again when next needed.
    virtual void releaseIdleResources() {}
};

}  // namespace engine
