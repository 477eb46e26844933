/*
 * Builds a colour texture and an optional stencil buffer into one framebuffer, with the stencil
 * added either at construction or by a later attachStencil(). Both paths bind the framebuffer,
 * attach, check completeness, clear, and then bind the previous framebuffer again, so a caller in
 * the middle of drawing keeps its target.
 */
#include "engine/render/gl/GlFramebuffer.h"

#include <GLES2/gl2ext.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {
bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return all && std::strstr(all, name) != nullptr;
}

// A new framebuffer holds undefined pixels; clear it whatever colour mask a mask draw left.
void clearToTransparent() {
    // Saved and put back because glClear obeys the colour mask: with writes off, the undefined
    // pixels would stay.
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
}
}  // namespace

// Sizes below 1 are raised, so 0x20 becomes 1x20.
GlFramebuffer::GlFramebuffer(GlContext::Lifetime context, int width, int height, Stencil stencil)
    : context_(std::move(context)), width_(std::max(width, 1)), height_(std::max(height, 1)) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

    colour_ = std::make_unique<GlTexture>(context_, width_, height_);
    // Kept separately because takeColourTexture() empties colour_, while the name is still
    // attached here.
    colourName_ = colour_->name();
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourName_, 0);
    if (stencil == Stencil::Now) attachStencil();
    complete_ = checkComplete();
    clearToTransparent();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void GlFramebuffer::attachStencil() {
    if (stencil_ != 0) return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &stencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
    if (hasExtension("GL_OES_packed_depth_stencil")) {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width_, height_);
        // The packed buffer holds depth and stencil together, so the same renderbuffer goes to
        // both attachment points.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, stencil_);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width_, height_);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
    // Checked again, since the new attachment can change the answer the constructor got.
    complete_ = checkComplete();
    // The clear writes only the bits this mask lets through, so all eight are enabled first.
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// Asks about whichever framebuffer is bound, so callers must bind fbo_ before.
bool GlFramebuffer::checkComplete() {
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        log("GlFramebuffer: %dx%d incomplete (0x%x)", width_, height_, status);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

GlFramebuffer::~GlFramebuffer() {
    // With another context current, the same numbers could name its objects; with this one
    // destroyed, the names are already gone.
    if (!GlContext::isCurrent(context_)) return;
    glDeleteFramebuffers(1, &fbo_);
    if (stencil_ != 0) glDeleteRenderbuffers(1, &stencil_);
}

}  // namespace engine
