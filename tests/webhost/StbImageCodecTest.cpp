// The browser's picture codec (stb_image), built natively: it refuses what the desktop's refuses
// before inflating it, a size beyond the pixel budget and data beyond what the rows need.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/ImageCodec.h"
#include "tests/support/PngChunks.h"

namespace {

// An RGBA PNG of `width` x `height` whose data inflates to `inflated` zero bytes (filter "none"
// and transparent black rows, for as long as they go); `interlaced` for Adam7.
std::vector<uint8_t> zeroPng(uint32_t width, uint32_t height, size_t inflated,
                             bool interlaced = false) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, uint8_t(interlaced ? 1 : 0)});
    appendChunk(png, "IHDR", header);
    const std::vector<uint8_t> zeros(inflated, 0);
    std::vector<uint8_t> compressed(compressBound(uLong(zeros.size())));
    uLongf length = uLongf(compressed.size());
    compress2(compressed.data(), &length, zeros.data(), uLong(zeros.size()), 9);
    compressed.resize(length);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}

struct Decoded {
    bool ok = false;
    engine::Image image;
    std::string error;
};

Decoded decode(const std::vector<uint8_t>& bytes) {
    Decoded result;
    bool opaque = false;
    result.ok = engine::ImageCodec::decode(bytes, result.image, opaque, result.error);
    return result;
}

TEST(StbImageCodec, DecodesAPictureWhoseDataFitsItsSize) {
    // 64 rows of a filter byte and 64 pixels; Adam7's seven passes of an 8 x 8 picture.
    for (const auto& [side, rows, interlaced] :
         {std::tuple{64u, size_t(64 * (1 + 64 * 4)), false},
          std::tuple{8u, size_t(1 * 5 + 1 * 5 + 1 * 9 + 2 * 9 + 2 * 17 + 4 * 17 + 4 * 33), true}}) {
        const Decoded exact = decode(zeroPng(side, side, rows, interlaced));
        ASSERT_TRUE(exact.ok) << side << ": " << exact.error;
        EXPECT_EQ(exact.image.width, int(side));
        EXPECT_EQ(exact.image.rgba, std::vector<uint8_t>(size_t(side) * side * 4, 0));
    }
}

TEST(StbImageCodec, RefusesDataBeyondWhatTheRowsNeed) {
    const Decoded bomb = decode(zeroPng(64, 64, size_t(64) << 20));
    EXPECT_FALSE(bomb.ok);
    EXPECT_NE(bomb.error.find("more than its 64 x 64 pixels need"), std::string::npos)
        << bomb.error;
}

TEST(StbImageCodec, RefusesASizeBeyondThePixelBudget) {
    for (const auto& [width, height] :
         {std::pair{uint32_t(engine::Image::kMaxSide) + 1, 1u}, std::pair{1u, 100000u},
          std::pair{uint32_t(engine::Image::kMaxSide), uint32_t(engine::Image::kMaxSide)}}) {
        const Decoded huge = decode(zeroPng(width, height, 1024));
        EXPECT_FALSE(huge.ok) << width << " x " << height;
        EXPECT_NE(huge.error.find("beyond what a picture may have"), std::string::npos)
            << huge.error;
    }
}

}  // namespace
