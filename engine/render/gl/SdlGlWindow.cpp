/*
 * Opens an SDL window, creates an ES 2 context in it and passes size, full-screen and swap
 * requests on to SDL. The constructor runs in stages (video, window, context) and stops at the
 * first failure, leaving the later handles null. The other methods and the destructor test those
 * handles, so a half-built window can still be used and destroyed.
 */
#include "engine/render/gl/SdlGlWindow.h"

#include <SDL2/SDL.h>

#include "engine/base/Log.h"

namespace engine {

SdlGlWindow::SdlGlWindow(const std::string& title, int width, int height, bool fullscreen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("SdlGlWindow: no video: %s", SDL_GetError());
        return;
    }
    videoInitialized_ = true;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(width, 1), std::max(height, 1), flags);
    if (!window_) {
        log("SdlGlWindow: no window: %s", SDL_GetError());
        return;
    }
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_) {
        log("SdlGlWindow: no OpenGL ES 2 context: %s", SDL_GetError());
        return;
    }
    makeCurrent();
    // The swap interval applies to the current context, hence after makeCurrent().
    setVsync(true);
}

SdlGlWindow::~SdlGlWindow() {
    // Marked first, while the context still exists; then the context goes before its window, and
    // the window before the video subsystem.
    markDestroyed();
    if (glContext_) SDL_GL_DeleteContext(glContext_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialized_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlGlWindow::makeCurrent() {
    // Noted only when SDL reports success, so a failed switch does not count as current.
    if (glContext_ && SDL_GL_MakeCurrent(window_, glContext_) == 0) noteCurrent();
}

PixelSize SdlGlWindow::drawableSize() const {
    PixelSize size;
    if (window_) SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

void SdlGlWindow::present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

PixelSize SdlGlWindow::windowSize() const {
    PixelSize size;
    if (window_) SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

void SdlGlWindow::resize(int width, int height) {
    if (window_) SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
}

void SdlGlWindow::setFullscreen(bool on) {
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlGlWindow::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlGlWindow::setVsync(bool on) {
    // Adaptive sync first where asked for vsync; not every driver has it.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    // Reached with 1 when SDL refused the adaptive interval of -1, and with 0 to swap without
    // waiting.
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

}  // namespace engine
