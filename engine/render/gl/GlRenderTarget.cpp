#include "engine/render/gl/GlRenderTarget.h"

#include "engine/render/gl/GlFramebuffer.h"

namespace engine {

GlRenderTarget::GlRenderTarget(GlContext::Lifetime context, int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      context_(context),
      // The stencil comes with the first clip drawn into the target: most targets (a drawing's
      // pages and their history) never clip, and the buffer costs as much as the colour.
      framebuffer_(std::make_unique<GlFramebuffer>(std::move(context), width_, height_,
                                                   GlFramebuffer::Stencil::WhenFirstNeeded)) {
    texture_ = Texture2D::createGpuOnly(width_, height_);
    texture_->setBackend(framebuffer_->takeColourTexture());
}

GlRenderTarget::~GlRenderTarget() = default;

bool GlRenderTarget::isValid() const {
    return framebuffer_->isComplete();
}

void GlRenderTarget::needStencil() {
    framebuffer_->attachStencil();
}

unsigned GlRenderTarget::framebuffer() const {
    return framebuffer_->name();
}

bool GlRenderTarget::belongsTo(const GlContext::Lifetime& context) const {
    if (context_.expired()) return false;
    return !context_.owner_before(context) && !context.owner_before(context_);
}

}  // namespace engine
