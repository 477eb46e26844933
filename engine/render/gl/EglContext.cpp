/*
 * Builds a GL context without a surface and an offscreen framebuffer that serves as its frame.
 * Construction runs through initialize(), and any failing step leads to shutDown(), which copes
 * with a half-built state. The frame is stored last, so its presence is what marks the context as
 * valid. Teardown runs the other way round: GL names first, while the context is current, then the
 * context itself.
 */
#include "engine/render/gl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/render/gl/GlFramebuffer.h"

namespace engine {

namespace {
// The entry point belongs to an EGL extension, so it is looked up at run time; a null pointer
// means the extension's function cannot be used.
EGLDisplay surfacelessDisplay() {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

EglContext::EglContext(int width, int height) : size_{std::max(width, 1), std::max(height, 1)} {
    if (!initialize()) shutDown();
}

EglContext::~EglContext() {
    // The frame's names are freed in this context; later objects must not free any.
    makeCurrent();
    frame_.reset();
    markDestroyed();
    shutDown();
}

bool EglContext::initialize() {
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        log("EglContext: no surfaceless EGL display");
        return false;
    }
    EGLint major = 0, minor = 0;  // initializing an initialized display changes nothing
    if (!eglInitialize(display, &major, &minor)) {
        log("EglContext: eglInitialize failed (0x%x)", eglGetError());
        return false;
    }
    // Stored only once initialization succeeded, so shutDown() never works on a display that
    // failed to start.
    display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        log("EglContext: OpenGL ES is not available");
        return false;
    }
    // No surface is ever made, so any surface type will do.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        log("EglContext: no OpenGL ES 2 configuration");
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        log("EglContext: eglCreateContext failed (0x%x)", eglGetError());
        return false;
    }
    // Stored before it is made current, so that shutDown() destroys it if the next step fails.
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        log("EglContext: a context without a surface cannot be made current (0x%x)", eglGetError());
        return false;
    }
    // Must come before the framebuffer is made: its destructor frees GL names only when this
    // context is noted as current, which matters if the frame turns out incomplete.
    noteCurrent();
    auto frame = std::make_unique<GlFramebuffer>(lifetime(), size_.width, size_.height);
    if (!frame->isComplete()) return false;
    frame_ = std::move(frame);
    return true;
}

// Safe to call at any stage of construction and more than once, since each handle is checked first
// and cleared at the end.
void EglContext::shutDown() {
    frame_.reset();
    if (display_) {
        // EGL puts off destroying a context while it is current, so it is unbound first. Another
        // context that is current on this thread is left bound.
        if (context_ && eglGetCurrentContext() == context_) {
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        if (context_) eglDestroyContext(display_, context_);
        // The display stays initialized: every context shares it (eglTerminate would end the
        // others), and each terminate and initialize again leaks memory in the driver.
    }
    context_ = nullptr;
    display_ = nullptr;
}

void EglContext::makeCurrent() {
    if (display_ && context_ &&
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        // Noted only after EGL accepted the switch; otherwise GL names could be freed in the wrong
        // context.
        noteCurrent();
    }
}

unsigned EglContext::frameFramebuffer() const {
    return frame_ ? frame_->name() : 0;
}

void EglContext::present() {
    // With no surface there is nothing to swap.
    glFinish();
}

void EglContext::resize(int width, int height) {
    if (!isValid()) return;
    size_ = {std::max(width, 1), std::max(height, 1)};
    // The old frame is released before the new one is made, so the two never take up memory
    // together.
    frame_.reset();
    frame_ = std::make_unique<GlFramebuffer>(lifetime(), size_.width, size_.height);
}

}  // namespace engine
