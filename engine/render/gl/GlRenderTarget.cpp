#include "engine/render/gl/GlRenderTarget.h"

#include "engine/render/gl/GlFramebuffer.h"

namespace engine {

GlRenderTarget::GlRenderTarget(GlContext::Lifetime context, int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      context_(context),
      framebuffer_(std::make_unique<GlFramebuffer>(std::move(context), width_, height_)) {
    // The CPU image only carries the size; the GPU copy is the picture.
    texture_ = Texture2D::createWithPremultiplied(Image::blank(width_, height_));
    texture_->gpuOnly = true;
    texture_->setBackend(framebuffer_->takeColourTexture());
}

GlRenderTarget::~GlRenderTarget() = default;

bool GlRenderTarget::isValid() const {
    return framebuffer_->isComplete();
}

unsigned GlRenderTarget::framebuffer() const {
    return framebuffer_->name();
}

bool GlRenderTarget::belongsTo(const GlContext::Lifetime& context) const {
    if (context_.expired()) return false;
    return !context_.owner_before(context) && !context.owner_before(context_);
}

}  // namespace engine
