#include "engine/assets/Texture2D.h"

#include <chrono>

#include "engine/assets/PictureWork.h"
#include "engine/base/Log.h"

namespace engine {

Ref<Texture2D> Texture2D::createWithImage(Image image) {
    image.premultiply();
    return createWithPremultiplied(std::move(image));
}

Ref<Texture2D> Texture2D::createWithPremultiplied(Image image) {
    auto texture = make<Texture2D>();
    texture->image_ = std::move(image);
    texture->measurePixels();
    return texture;
}

Ref<Texture2D> Texture2D::createFromFile(std::string path, int width, int height) {
    auto texture = make<Texture2D>();
    texture->image_.width = width;
    texture->image_.height = height;
    texture->sourceFile_ = std::move(path);
    texture->released_ = true;
    return texture;
}

Ref<Texture2D> Texture2D::createGpuOnly(int width, int height) {
    auto texture = make<Texture2D>();
    texture->image_.width = width;
    texture->image_.height = height;
    texture->gpuOnly = true;
    return texture;
}

Texture2D::~Texture2D() {
    if (decode_) decode_->cancel();
}

const Image& Texture2D::image() const {
    if (released_) reloadPixels();
    return image_;
}

Image& Texture2D::mutableImage() {
    if (released_) reloadPixels();
    sourceFile_.clear();
    decodedBy_ = nullptr;  // kept from now on: no longer the decoder's to account for
    forgetMeasure();       // the caller is about to change the pixels
    return image_;
}

void Texture2D::releasePixels() {
    if (sourceFile_.empty() || gpuOnly || released_) return;
    std::vector<uint8_t>().swap(image_.rgba);
    decodedBy_ = nullptr;
    released_ = true;
}

// The decoder's pixels when it has them or is making them, else decoded here and now. Pixels
// that were not ready count as the main thread's decoding (waited for or done here).
void Texture2D::reloadPixels() const {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::optional<DecodedPicture> decoded;
    bool wasReady = false;
    if (std::shared_ptr<PictureDecoder::Job> job = std::move(decode_)) {
        wasReady = job->ready();
        decoded = job->take();
        decodedBy_ = std::move(job);
    }
    adopt(decoded ? std::move(*decoded) : DecodedPicture::read(sourceFile_));
    if (wasReady) return;
    PictureWork& work = PictureWork::current();
    ++work.decoded;
    work.decodeMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A file that is broken past its header, or changed or vanished meanwhile, must not change the
// texture's size, which sprites and atlases have measured: its pixels are then transparent.
void Texture2D::adopt(DecodedPicture picture) const {
    released_ = false;
    if (!picture.failure.empty()) log("%s", picture.failure.c_str());
    if (picture.image.width != image_.width || picture.image.height != image_.height) {
        log("Texture2D: %s does not hold the %dx%d picture it was measured as; shown blank",
            sourceFile_.c_str(), image_.width, image_.height);
        image_ = Image::blank(image_.width, image_.height);
        measurePixels();
        return;
    }
    image_ = std::move(picture.image);
    const Image::Coverage& c = picture.coverage;
    measured_ = true;
    opaque_ = c.opaque;
    visible_ = Rect(float(c.left), float(c.top), float(c.right - c.left), float(c.bottom - c.top));
}

void Texture2D::measurePixels() const {
    const Image::Coverage coverage = image_.coverage();
    measured_ = true;
    opaque_ = coverage.opaque;
    visible_ = Rect(float(coverage.left), float(coverage.top),
                    float(coverage.right - coverage.left), float(coverage.bottom - coverage.top));
}

// Nothing is known of pixels not seen yet, or about to change: all of them may show.
void Texture2D::forgetMeasure() const {
    measured_ = false;
}

}  // namespace engine
