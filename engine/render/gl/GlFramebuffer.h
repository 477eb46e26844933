#pragma once
// An offscreen framebuffer: an RGBA colour texture and a stencil (packed depth-stencil where
// the driver has it) renderbuffer. The colour texture can be handed to a Texture2D, which then
// keeps it alive on its own.

#include <GLES2/gl2.h>

#include <memory>

#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlTexture.h"

namespace engine {

class GlFramebuffer {
  public:
    enum class Stencil { Now, WhenFirstNeeded };
    GlFramebuffer(GlContext::Lifetime context, int width, int height,
                  Stencil stencil = Stencil::Now);
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    bool isComplete() const { return complete_; }
    GLuint name() const { return fbo_; }
    GLuint colourName() const { return colourName_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void attachStencil();  // cleared to 0; does nothing when there is one

    // Gives away the colour texture; the framebuffer keeps drawing into it.
    std::unique_ptr<GlTexture> takeColourTexture() { return std::move(colour_); }

  private:
    bool checkComplete();

    GlContext::Lifetime context_;
    int width_, height_;
    std::unique_ptr<GlTexture> colour_;
    GLuint colourName_ = 0;
    GLuint fbo_ = 0;
    GLuint stencil_ = 0;
    bool complete_ = false;
};

}  // namespace engine
