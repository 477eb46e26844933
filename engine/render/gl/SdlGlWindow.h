#pragma once
// A desktop window through SDL2 with an OpenGL ES 2 context (8-bit stencil). The window
// owns SDL's video subsystem while it lives; events are read by the caller (SDL_PollEvent).

#include <string>

#include "engine/render/gl/GlContext.h"

struct SDL_Window;

namespace engine {

class SdlGlWindow : public GlContext {
  public:
    SdlGlWindow(const std::string& title, int width, int height, bool fullscreen = false);
    ~SdlGlWindow() override;

    bool isValid() const override { return glContext_ != nullptr; }
    void makeCurrent() override;
    PixelSize drawableSize() const override;  // pixels, may differ from the window size
    unsigned frameFramebuffer() const override { return 0; }
    bool keepsFrameAfterPresent() const override { return false; }
    void present() override;  // swaps the buffers

    SDL_Window* window() const { return window_; }
    PixelSize windowSize() const;  // in screen coordinates, as mouse events report them
    void resize(int width, int height);
    void setFullscreen(bool on);  // desktop-sized full screen
    bool isFullscreen() const;
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    void setVsync(bool on);

  private:
    bool videoInitialized_ = false;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;  // SDL_GLContext
};

}  // namespace engine
