#pragma once
// A GL texture name owned as a Texture2D's backend. It is freed only while its context is
// current; after the context is gone the name is simply forgotten (the driver freed it).

#include <GLES2/gl2.h>

#include "engine/assets/Image.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/gl/GlContext.h"

namespace engine {

class GlTexture : public TextureBackend {
  public:
    // An empty RGBA texture of that size (render targets, the frame).
    GlTexture(GlContext::Lifetime context, int width, int height);
    // A texture holding the image's pixels (premultiplied RGBA, rows from the top).
    GlTexture(GlContext::Lifetime context, const Image& image, unsigned version);
    ~GlTexture() override;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    GLuint name() const { return name_; }
    unsigned version() const { return version_; }
    bool belongsTo(const GlContext::Lifetime& context) const;

    void upload(const Image& image, unsigned version);  // replaces the pixels
    void setLinearFilter(bool linear);                  // texture must be bound

  private:
    void create();

    GlContext::Lifetime context_;
    GLuint name_ = 0;
    int width_ = 0, height_ = 0;
    unsigned version_ = 0;
    bool linear_ = true;
};

}  // namespace engine
