/*
 * Adopts the context already bound to the calling thread. Validity is settled once, in the
 * constructor; later calls only record the context as current, which GlContext::isCurrent() relies
 * on.
 */
#include "engine/render/gl/CurrentGlContext.h"

#include <EGL/egl.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

CurrentGlContext::CurrentGlContext(int width, int height) {
    valid_ = eglGetCurrentContext() != EGL_NO_CONTEXT;
    if (!valid_) log("CurrentGlContext: no OpenGL ES context is current on this thread");
    resize(width, height);
    if (valid_) noteCurrent();
}

CurrentGlContext::~CurrentGlContext() {
    markDestroyed();
}

void CurrentGlContext::makeCurrent() {
    if (valid_) noteCurrent();
}

void CurrentGlContext::resize(int width, int height) {
    // A reported 0x0 becomes 1x1.
    size_ = {std::max(width, 1), std::max(height, 1)};
}

}  // namespace engine
