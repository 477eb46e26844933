#pragma once
// A headless OpenGL ES 2 context through EGL on Mesa's surfaceless platform: no display is
// needed. There is no window surface, so the frame is drawn into an offscreen framebuffer of
// the given size, which stands in for the window's framebuffer.

#include <memory>

#include "engine/render/gl/GlContext.h"

namespace engine {

class GlFramebuffer;

class EglContext : public GlContext {
  public:
    explicit EglContext(int width = 1024, int height = 614);
    ~EglContext() override;

    bool isValid() const override { return frame_ != nullptr; }
    void makeCurrent() override;
    PixelSize drawableSize() const override { return size_; }
    unsigned frameFramebuffer() const override;
    bool keepsFrameAfterPresent() const override { return true; }
    void present() override;  // waits until the GPU finished the frame

    void resize(int width, int height);  // a new, cleared frame of that size

  private:
    bool initialize();
    void shutDown();

    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    PixelSize size_;
    std::unique_ptr<GlFramebuffer> frame_;
};

}  // namespace engine
