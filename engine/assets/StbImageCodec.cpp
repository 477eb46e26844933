#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/PngHeader.h"

namespace engine {
namespace {
// stb_image grows a PNG's inflated data for as long as the data goes on. Every block it grows
// passes here, and a decode sets how far a block may grow: a small picture whose data would
// inflate to gigabytes is refused at about twice its rows' worth, and a sound one is inflated
// once, by stb itself.
struct GrowthLimit {
    size_t bytes = SIZE_MAX;
    bool reached = false;
};
thread_local GrowthLimit growthLimit;

void* growWithinLimit(void* block, size_t size) {
    if (size > growthLimit.bytes) {
        growthLimit.reached = true;
        return nullptr;
    }
    return std::realloc(block, size);
}
}  // namespace
}  // namespace engine

// The browser build compiles the stb implementations here, once; only PNG and JPEG are read.
#define STBI_MALLOC(size) std::malloc(size)
#define STBI_FREE(block) std::free(block)
#define STBI_REALLOC(block, size) engine::growWithinLimit(block, size)
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

namespace {
// stb gives the callback no way to report failure, so a short write shows only in the stream's
// error flag, which flushed reads.
void writeToFile(void* context, void* data, int size) {
    auto* out = static_cast<std::FILE*>(context);
    if (size > 0) std::fwrite(data, 1, static_cast<size_t>(size), out);
}

bool flushed(std::FILE* out) {
    return std::fflush(out) == 0 && !std::ferror(out);
}

bool withinBudget(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide ||
        int64_t(width) * height > Image::kMaxPixels) {
        error = "a size of " + std::to_string(width) + " x " + std::to_string(height) +
                " is beyond what a picture may have";
        return false;
    }
    return true;
}

// What a PNG's header says its rows take once inflated: per row a filter byte and the row's
// bits, for each of the seven passes of an interlaced picture. 0 for a header that makes no
// sense.
size_t pngRowBytes(const PngHeader& header) {
    const size_t width = header.width, height = header.height;
    const int depth = header.depth, colour = header.colour;
    const int channels = colour == 0 || colour == 3 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : 4;
    const auto rows = [&](size_t w, size_t h) {
        return w == 0 || h == 0 ? 0 : h * (1 + (w * channels * depth + 7) / 8);
    };
    if (header.interlace == 0) return rows(width, height);
    // Adam7: each pass's first column and row, and its steps across and down.
    static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    size_t total = 0;
    for (const auto& pass : kPasses) {
        total += rows((width + pass[2] - 1 - pass[0]) / pass[2],
                      (height + pass[3] - 1 - pass[1]) / pass[3]);
    }
    return total;
}

// How far stb may grow a PNG's blocks: the data it gathers from the file, and the rows it
// inflates. Both grow by doubling, so twice the larger of the file and the rows the header's
// size needs (an interlaced picture needs a little more than its first guess). No limit for
// what is not a PNG.
size_t pngGrowthLimit(const std::vector<uint8_t>& bytes) {
    PngHeader header;
    if (!PngHeader::read(bytes, header)) return SIZE_MAX;
    return 2 * std::max(bytes.size(), pngRowBytes(header)) + 4096;
}
}  // namespace

bool ImageCodec::decode(const std::vector<uint8_t>& bytes, Image& out, bool& opaque,
                        std::string& error) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "too much data";
        return false;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) &&
        !withinBudget(width, height, error))
        return false;
    growthLimit = {pngGrowthLimit(bytes), false};
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    const bool beyondItsSize = growthLimit.reached;
    growthLimit = {};
    if (!pixels) {
        error = beyondItsSize ? "its data holds more than its " + std::to_string(width) + " x " +
                                    std::to_string(height) + " pixels need; not inflated further"
                              : std::string(stbi_failure_reason());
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
