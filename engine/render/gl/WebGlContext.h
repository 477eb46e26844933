#pragma once
// A WebGL 1 context on a page's canvas (OpenGL ES 2 to the renderer), with an 8-bit stencil.
// The canvas has no alpha channel of its own: the frame is opaque, so premultiplied blending
// never lets the page show through. The browser shows the drawing buffer when the frame
// callback returns, so present() has nothing to do and the frame stays readable until then.

#include <string>

#include "engine/render/gl/GlContext.h"

namespace engine {

class WebGlContext : public GlContext {
  public:
    explicit WebGlContext(const std::string& canvasSelector = "#canvas");
    ~WebGlContext() override;

    bool isValid() const override { return context_ > 0; }
    void makeCurrent() override;
    PixelSize drawableSize() const override;  // the canvas's drawing buffer
    unsigned frameFramebuffer() const override { return 0; }
    bool keepsFrameAfterPresent() const override { return true; }
    void present() override {}

    // Sets the drawing buffer to this many pixels (the canvas's CSS size times the pixel ratio).
    void resize(int width, int height);

  private:
    std::string canvas_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
};

}  // namespace engine
