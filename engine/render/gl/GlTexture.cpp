/*
 * Allocates a 2D texture, fills it from an image and switches its filter. Both constructors go
 * through create(), which leaves the new name bound for the allocation that follows. Later uploads
 * reuse the storage while the size stays the same and reallocate it otherwise, so width_ and
 * height_ must match what GL holds.
 */
#include "engine/render/gl/GlTexture.h"

#include "engine/base/Log.h"

namespace engine {

GlTexture::GlTexture(GlContext::Lifetime context, int width, int height)
    : context_(std::move(context)), width_(width), height_(height) {
    create();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

GlTexture::GlTexture(GlContext::Lifetime context, const Image& image, unsigned version)
    : context_(std::move(context)) {
    create();
    upload(image, version);
}

GlTexture::~GlTexture() {
    if (name_ != 0 && GlContext::isCurrent(context_)) glDeleteTextures(1, &name_);
}

// Compares the owners of the two lifetimes without locking either; once context_ has expired it
// matches nothing.
bool GlTexture::belongsTo(const GlContext::Lifetime& context) const {
    if (context_.expired()) return false;
    return !context_.owner_before(context) && !context.owner_before(context_);
}

void GlTexture::create() {
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    // Without mipmaps and with clamping, ES 2 samples textures of any size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void GlTexture::upload(const Image& image, unsigned version) {
    // Recorded before the checks, so version() reports this version even when the image is
    // rejected and the old pixels stay.
    version_ = version;
    // Four bytes per pixel, so 2x3 needs 24; the cast makes the product size_t rather than int.
    size_t needed = static_cast<size_t>(std::max(image.width, 0)) * std::max(image.height, 0) * 4;
    if (image.empty() || image.rgba.size() < needed) {
        log("GlTexture: image of %dx%d has %zu bytes, not uploaded", image.width, image.height,
            image.rgba.size());
        return;
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    if (image.width == width_ && image.height == height_) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE,
                        image.rgba.data());
        return;
    }
    width_ = image.width;
    height_ = image.height;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
}

void GlTexture::setLinearFilter(bool linear) {
    // linear_ mirrors the filter GL holds and starts true because create() sets GL_LINEAR.
    if (linear == linear_) return;
    linear_ = linear;
    GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace engine
