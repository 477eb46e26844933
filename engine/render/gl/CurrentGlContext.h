#pragma once
// The OpenGL ES context some other code made current on this thread, such as the surface of a
// phone's host activity: the host creates, binds and swaps it; the renderer only draws into
// its default framebuffer at the size the host reports.

#include "engine/render/gl/GlContext.h"

namespace engine {

class CurrentGlContext : public GlContext {
  public:
    CurrentGlContext(int width, int height);
    ~CurrentGlContext() override;

    bool isValid() const override { return valid_; }
    void makeCurrent() override;  // the host keeps it current; this only notes it
    PixelSize drawableSize() const override { return size_; }
    unsigned frameFramebuffer() const override { return 0; }
    bool keepsFrameAfterPresent() const override { return false; }
    void present() override {}  // the host swaps the surface after the frame

    void resize(int width, int height);  // the host's surface changed size

  private:
    bool valid_ = false;
    PixelSize size_;
};

}  // namespace engine
