#pragma once
// The OpenGL ES 2 renderer. Quads are batched: one draw call per run of quads with the same
// texture and blend; any state change (texture, blend, clip, target) flushes. Textures are
// uploaded on first use and again when their version changed; a batch whose quads show their
// texels one to one on whole pixels is sampled with nearest filtering. Clipping uses the stencil
// buffer, one level per nested clip. The frame is cleared when its first batch is drawn, and
// not at all when that batch replaces every pixel (an opaque picture over the whole frame);
// its stencil only before its first clip. The context must outlive the renderer and be current.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/RectCover.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlContext.h"

namespace engine {

class GlRenderTarget;

class GlProgram;
class GlQuadBatch;
class GlTexture;

class GlRenderer : public Renderer {
  public:
    explicit GlRenderer(GlContext& context);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool isValid() const;                                          // shaders compiled and linked
    void setClearColor(Color4F colour) { clearColour_ = colour; }  // the frame's background
    // Whether batches of at least `fewestQuads` upright squares go to the GPU as points (on by
    // default). Smaller ones keep to quads: points save work per primitive, and each new
    // state drawn as points costs the driver a shader compile.
    void setPointSprites(bool on, size_t fewestQuads = 256) {
        pointSprites_ = on;
        fewestPointQuads_ = fewestQuads;
    }
    // On a window the finished frame is shown when the next one begins, so that it can still
    // be read back until then. Call this to show it at once (before drawing stops a while);
    // readFramePixels() has nothing to read afterwards until the next frame ends.
    void presentPendingFrame();

    void beginFrame(Size designSize) override;
    void endFrame() override;
    void uploadTexture(Texture2D* texture) override;
    void releaseIdleResources() override;  // programs but the plain one
    size_t compiledPrograms() const;
    void drawQuads(Texture2D* texture, BlendFunc blend, std::span<const Quad> quads) override;

    void beginClipMask(float alphaThreshold, bool inverted) override;
    void endClipMask() override;
    void popClip() override;
    bool marksWholeQuads() const override { return drawingMask_ && maskThreshold_ >= 1; }

    Ref<RenderTarget> createRenderTarget(int width, int height) override;
    void pushTarget(RenderTarget* target) override;
    void clearTarget(Color4F colour) override;
    void popTarget() override;

    bool readTargetPixels(RenderTarget* target, Image& out) override;
    bool readFramePixels(Image& out) override;
    int drawCallsLastFrame() const override { return drawCallsLastFrame_; }

  private:
    // One framebuffer being drawn into: the frame or a render target.
    // Where a clip's mask marked the stencil, so closing the clip lowers only that area.
    struct ClipArea {
        bool inverted = false;
        bool marked = false;  // a mask quad was drawn
        Vec2 low, high;       // bounds of the mask quads, in target coordinates
    };
    struct TargetState {
        unsigned framebuffer = 0;
        PixelSize viewport;
        Size projection;
        int clipLevel = 0;  // stencil value inside the innermost clip
        bool valid = true;  // false for a target that could not be bound: draws are dropped
        GlRenderTarget* target = nullptr;  // null for the frame
        std::vector<ClipArea> clips;       // one per open clip level
    };

    void flush();
    bool batchAsPoints();
    const GlProgram& batchProgram(bool points) const;
    // Flushes the batch and starts one of `texture` and `blend`; false when the quads are
    // dropped (none, a target that cannot be drawn into, a texture that cannot be used).
    bool beginRun(Texture2D* texture, BlendFunc blend, size_t quads);
    bool onFrame() const { return targets_.size() == 1; }
    bool showsTexelsOnPixels(const Texture2D& texture, std::span<const Quad> quads);
    void noteFrameCover(BlendFunc blend, std::span<const Quad> quads);
    void settleFrameClear();
    void clearFrame(bool colour, bool stencil);
    void drawNow(const Quad& quad);  // a quad with the white texture, outside any batch
    Quad fullTargetQuad();
    void markClipArea(std::span<const Quad> quads);
    Quad clipAreaQuad(const ClipArea& area);
    TargetState& current();
    void applyTarget();
    void applyStencil();
    void applyBlend(BlendFunc blend);
    GlTexture* prepareTexture(Texture2D* texture);
    bool readPixels(unsigned framebuffer, PixelSize size, Image& out);

    GlContext& context_;
    // The plain and point programs, each also for batches tinted white throughout, and the
    // mask's. Each is compiled when a batch first needs it (the plain one at once, to tell
    // whether the context can draw): a driver keeps megabytes for each, and many runs never
    // draw a mask or points.
    enum class ProgramKind { Plain, Mask, Point, Untinted, UntintedPoint, Count };
    const GlProgram& program(ProgramKind kind) const;
    mutable std::array<std::unique_ptr<GlProgram>, size_t(ProgramKind::Count)> programs_;
    mutable std::array<bool, size_t(ProgramKind::Count)> programsUsed_{};  // since the release
    // A renderer that draws on the CPU (the software rasterizers llvmpipe and softpipe) runs
    // submitted work from a few queues, taking the first idle one, and a queue holds the
    // targets and textures it last drew until it takes work again. A switch of target submits
    // the work so far, the next target's work lands in a second queue while the first is
    // busy, and the queues behind the first are seldom used again: after the sketch book, 4 MB
    // of its freed canvases and pages stayed held for the rest of a run. Waiting for the work
    // before each switch keeps it all in the first queue.
    bool finishBeforeTargetSwitch_ = false;
    float maxPointSize_ = 1;
    bool pointSprites_ = true;
    size_t fewestPointQuads_ = 256;
    std::unique_ptr<GlQuadBatch> batch_;
    std::unique_ptr<GlTexture> white_;

    std::vector<TargetState> targets_;  // never empty: [0] is the frame, then pushed targets
    Ref<Texture2D> batchTexture_;
    BlendFunc batchBlend_;
    unsigned batchVersion_ = 0;
    bool batchTexelsOnPixels_ = false;  // drawn with nearest filtering: the same pixels
    bool batchUntinted_ = false;        // every vertex white at full opacity
    bool drawingMask_ = false;
    float maskThreshold_ = 1;
    Color4F clearColour_{0, 0, 0, 1};
    bool colourClearPending_ = false;
    bool stencilClearPending_ = false;
    RectCover frameCover_;  // what the replacing quads of the frame's first batch cover
    bool presentPending_ = false;
    int drawCallsThisFrame_ = 0;
    int drawCallsLastFrame_ = 0;
};

}  // namespace engine
