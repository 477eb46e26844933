#pragma once
// A texture: premultiplied CPU pixels plus, once a renderer drew it, a GPU copy owned by the
// renderer's backend object. Sizes are known without a GL context.

#include <memory>

#include "engine/assets/Image.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// The renderer's per-texture GPU object; destroying it frees the GPU memory.
class TextureBackend {
  public:
    virtual ~TextureBackend() = default;
};

class Texture2D : public Object {
  public:
    // Takes straight-alpha pixels and premultiplies them.
    static Ref<Texture2D> createWithImage(Image image);
    // Takes pixels that are premultiplied already.
    static Ref<Texture2D> createWithPremultiplied(Image image);

    int pixelsWide() const { return image_.width; }
    int pixelsHigh() const { return image_.height; }
    Size getContentSize() const { return {float(image_.width), float(image_.height)}; }

    const Image& image() const { return image_; }
    // Changing the pixels: call markDirty() after so the GPU copy is refreshed.
    Image& mutableImage() { return image_; }
    void markDirty() { ++version_; }
    unsigned version() const { return version_; }

    // Whether the texture is sampled with linear (true) or nearest filtering.
    bool linearFilter = true;

    // For the renderer only.
    TextureBackend* backend() const { return backend_.get(); }
    void setBackend(std::unique_ptr<TextureBackend> b) { backend_ = std::move(b); }

    // Render-target textures have no CPU pixels worth uploading: the GPU copy is the truth.
    bool gpuOnly = false;

  private:
    Image image_;
    unsigned version_ = 1;
    std::unique_ptr<TextureBackend> backend_;
};

}  // namespace engine
