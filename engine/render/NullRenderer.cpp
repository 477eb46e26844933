/*
 * Supplies the pixels a renderer without a GPU can still be asked for. Each target wraps a blank
 * CPU image in a texture, and size, texture and readback all come from that one texture, so they
 * agree.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

namespace {
// A target whose texture keeps transparent CPU pixels of the asked size.
class NullRenderTarget : public RenderTarget {
  public:
    NullRenderTarget(int w, int h)
        : texture_(Texture2D::createWithPremultiplied(Image::blank(w, h))) {}
    Ref<Texture2D> texture() const override { return texture_; }
    int width() const override { return texture_->pixelsWide(); }
    int height() const override { return texture_->pixelsHigh(); }

  private:
    Ref<Texture2D> texture_;
};
}  // namespace

Ref<RenderTarget> NullRenderer::createRenderTarget(int width, int height) {
    return make<NullRenderTarget>(width, height);
}

bool NullRenderer::readTargetPixels(RenderTarget* target, Image& out) {
    if (!target) return false;
    out = target->texture()->image();
    return true;
}

bool NullRenderer::readFramePixels(Image& out) {
    // The frame is blank and of a fixed size, whatever size beginFrame() was given.
    out = Image::blank(1024, 614);
    return true;
}

}  // namespace engine
