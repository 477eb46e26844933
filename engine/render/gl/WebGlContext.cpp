/*
 * Creates a WebGL 1 context on the canvas that a selector names and makes it current at once. If
 * creation fails, context_ stays 0, and the methods that need the context test for that. resize()
 * goes by the selector instead, so it does not depend on the context.
 */
#include "engine/render/gl/WebGlContext.h"

#include <emscripten/html5.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

WebGlContext::WebGlContext(const std::string& canvasSelector) : canvas_(canvasSelector) {
    EmscriptenWebGLContextAttributes attributes;
    // Fills in every default first, so the fields not set below hold defined values.
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle =
        emscripten_webgl_create_context(canvas_.c_str(), &attributes);
    // Emscripten returns errors as zero or negative values, so only a positive handle is kept.
    if (handle <= 0) {
        log("WebGlContext: no WebGL 1 context on %s (error %d)", canvas_.c_str(), int(handle));
        return;
    }
    context_ = int(handle);
    makeCurrent();
}

WebGlContext::~WebGlContext() {
    markDestroyed();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebGlContext::makeCurrent() {
    if (context_ <= 0) return;
    emscripten_webgl_make_context_current(context_);
    noteCurrent();
}

PixelSize WebGlContext::drawableSize() const {
    int width = 0, height = 0;
    if (context_ > 0) emscripten_webgl_get_drawing_buffer_size(context_, &width, &height);
    // At least 1x1, even without a context: a 0x0 buffer is reported as 1x1.
    return {std::max(width, 1), std::max(height, 1)};
}

void WebGlContext::resize(int width, int height) {
    emscripten_set_canvas_element_size(canvas_.c_str(), std::max(width, 1), std::max(height, 1));
}

}  // namespace engine
