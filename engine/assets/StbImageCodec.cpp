#include <climits>
#include <cstring>

#include "engine/assets/ImageCodec.h"

// The browser build compiles the stb implementations here, once; only PNG and JPEG are read.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

namespace {
void writeToFile(void* context, void* data, int size) {
    auto* out = static_cast<std::FILE*>(context);
    if (size > 0) std::fwrite(data, 1, static_cast<size_t>(size), out);
}

bool flushed(std::FILE* out) {
    return std::fflush(out) == 0 && !std::ferror(out);
}
}  // namespace

bool ImageCodec::decode(const std::vector<uint8_t>& bytes, Image& out, bool& opaque,
                        std::string& error) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "too much data";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason();
        return false;
    }
    out = Image::blank(width, height);
    std::memcpy(out.rgba.data(), pixels, out.rgba.size());
    stbi_image_free(pixels);
    opaque = false;  // stb counts a transparent colour as no alpha: the pixels are measured
    return true;
}

bool ImageCodec::writePng(std::FILE* out, const Image& image) {
    return stbi_write_png_to_func(writeToFile, out, image.width, image.height, 4, image.rgba.data(),
                                  image.width * 4) != 0 &&
           flushed(out);
}

bool ImageCodec::writeJpeg(std::FILE* out, const Image& image, int quality) {
    // stb reads the first three of four channels: alpha is dropped as the codec requires.
    return stbi_write_jpg_to_func(writeToFile, out, image.width, image.height, 4, image.rgba.data(),
                                  quality) != 0 &&
           flushed(out);
}

}  // namespace engine
