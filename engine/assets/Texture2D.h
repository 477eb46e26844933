#pragma once
// A texture: premultiplied CPU pixels plus, once a renderer drew it, a GPU copy owned by the
// renderer's backend object. Sizes are known without a GL context. A texture read from a file
// holds its CPU pixels only while they are needed: they are decoded when first asked for and
// let go once the GPU holds them (they are most of a scene's memory, and the GPU copy is what
// is drawn); whoever asks for them afterwards gets them read from the file again.

#include <memory>
#include <string>

#include "engine/assets/Image.h"
#include "engine/assets/PictureDecoder.h"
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
    // A picture file of a known size whose pixels are read when first needed (usually when a
    // renderer uploads them, which then lets them go again).
    static Ref<Texture2D> createFromFile(std::string path, int width, int height);
    // A render target's colour buffer: only the size on the CPU side, the GPU copy is the
    // picture (gpuOnly), so no blank pixels are kept for it.
    static Ref<Texture2D> createGpuOnly(int width, int height);

    int pixelsWide() const { return image_.width; }
    int pixelsHigh() const { return image_.height; }
    Size getContentSize() const { return {float(image_.width), float(image_.height)}; }

    const Image& image() const;  // read from the file again if they were released
    // Changing the pixels: call markDirty() after so the GPU copy is refreshed. A changed
    // texture no longer matches its file, so it keeps its pixels from then on.
    Image& mutableImage();

    // The file the pixels came from (set by the texture cache); empty for pixels made at run
    // time, which are never released.
    void setSourceFile(std::string path) { sourceFile_ = std::move(path); }
    const std::string& sourceFile() const { return sourceFile_; }
    // The decode of the file's pixels under way on the picture decoder's thread; image() takes
    // its pixels (or waits for them). decodeReady(): they are done, waiting to be taken.
    void setPendingDecode(std::shared_ptr<PictureDecoder::Job> job) { decode_ = std::move(job); }
    bool decodePending() const { return decode_ != nullptr; }
    bool decodeReady() const { return decode_ && decode_->ready(); }
    ~Texture2D() override;

    // For the renderer, once its GPU copy is made: frees the CPU pixels of a texture read from
    // a file, keeping the size. Does nothing for the others.
    void releasePixels();
    bool pixelsReleased() const { return released_; }
    size_t cpuBytes() const { return image_.rgba.size(); }  // 0 while released
    void markDirty() { ++version_; }
    unsigned version() const { return version_; }

    // What the pixels show, known once they were decoded (until then: not opaque, all of it
    // visible). An opaque picture at full opacity may replace what lies beneath it instead of
    // being blended with it; outside the visible rectangle (texture pixels, top-left origin)
    // every pixel is fully transparent, so sprites need not draw there.
    bool isOpaque() const { return measured_ && opaque_; }
    Rect visibleRect() const {
        return measured_ ? visible_ : Rect(0, 0, float(image_.width), float(image_.height));
    }

    // Whether the texture is sampled with linear (true) or nearest filtering.
    bool linearFilter = true;

    // For the renderer only.
    TextureBackend* backend() const { return backend_.get(); }
    void setBackend(std::unique_ptr<TextureBackend> b) { backend_ = std::move(b); }

    // Render-target textures have no CPU pixels worth uploading: the GPU copy is the truth.
    bool gpuOnly = false;

  private:
    void reloadPixels() const;
    void adopt(DecodedPicture picture) const;
    void measurePixels() const;
    void forgetMeasure() const;

    mutable Image image_;
    mutable bool released_ = false;
    mutable bool measured_ = false;
    mutable bool opaque_ = false;
    mutable Rect visible_;
    std::string sourceFile_;
    mutable std::shared_ptr<PictureDecoder::Job> decode_;
    // The job whose pixels these are, until they go: held, they still count as decoded ahead.
    mutable std::shared_ptr<PictureDecoder::Job> decodedBy_;
    unsigned version_ = 1;
    std::unique_ptr<TextureBackend> backend_;
};

}  // namespace engine
