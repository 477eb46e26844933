#pragma once
// A render target on the GPU: a framebuffer with an RGBA colour texture, and a stencil buffer
// from the first clip drawn into it.
//
// Orientation: GL stores the framebuffer's bottom row first, so in the target's texture v = 0
// is the BOTTOM of what was drawn (the origin of the target's lower-left coordinates) and
// v = 1 its top. A sprite showing the target upright must therefore flip v: its top vertices
// take v = 1 and its bottom vertices v = 0 (the opposite of a picture loaded from a file).
// readTargetPixels() flips the rows itself and returns the picture upright, row 0 at the top.

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/gl/GlContext.h"

namespace engine {

class GlFramebuffer;

class GlRenderTarget : public RenderTarget {
  public:
    GlRenderTarget(GlContext::Lifetime context, int width, int height);
    ~GlRenderTarget() override;

    bool isValid() const;  // the framebuffer is complete
    // The colour buffer as a texture: gpuOnly, its backend owns the GL texture, so it stays
    // drawable after the target itself is gone.
    Ref<Texture2D> texture() const override { return texture_; }
    int width() const override { return width_; }
    int height() const override { return height_; }

    unsigned framebuffer() const;  // GL name
    void needStencil();            // before the first clip: attaches the stencil buffer
    bool belongsTo(const GlContext::Lifetime& context) const;

  private:
    int width_, height_;
    GlContext::Lifetime context_;
    std::unique_ptr<GlFramebuffer> framebuffer_;
    Ref<Texture2D> texture_;
};

}  // namespace engine
