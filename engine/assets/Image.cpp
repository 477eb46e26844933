/*
 * Measures, premultiplies, decodes and saves RGBA pictures, leaving the format work to ImageCodec.
 * Decoding first reads the size claimed by the PNG or JPEG header, so that a picture over the
 * limits is turned down before its pixels are allocated, and then hands the bytes to the codec.
 * Saving goes the other way: the pixel buffer is checked against its dimensions, encoded into an
 * AtomicFile's stream and committed only if the encoder succeeded. Failures come back as an empty
 * image or false, and decode can hand the reason to its caller.
 */
#include "engine/assets/Image.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/assets/AtomicFile.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/PngHeader.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// The encoders step through rows by width and height alone, so a buffer of another length must not
// reach them.
bool consistent(const Image& image) {
    return !image.empty() &&
           image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4;
}

}  // namespace

Image Image::blank(int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    // Widening before the multiplication keeps the byte count out of int arithmetic.
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    return image;
}

void Image::premultiply() {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            // Adding 127 before dividing by 255 rounds to nearest: 100 at alpha 128 gives 12927 /
            // 255 = 50, and at alpha 255 each value stays as it was.
            rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * alpha + 127) / 255);
        }
    }
}

// One pass that the compiler vectorises (the alpha bits of each row, and-ed and or-ed), then
// only the rows that show anything are searched from both ends for their first and last
// visible pixel. Decoding a large picture must not take noticeably longer for it.
Image::Coverage Image::coverage() const {
    Coverage result;
    if (empty() || rgba.size() < static_cast<size_t>(width) * height * 4) return result;
    const uint8_t alphaBytes[4] = {0, 0, 0, 255};
    uint32_t alphaMask = 0;
    // Building the mask through memory puts the 255 on the alpha byte in either byte order.
    std::memcpy(&alphaMask, alphaBytes, 4);
    uint32_t everyAlpha = alphaMask;
    int left = width, right = 0, top = height, bottom = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixel(0, y);
        uint32_t rowEvery = alphaMask, rowAny = 0;
        for (int x = 0; x < width; ++x) {
            uint32_t value;
            std::memcpy(&value, row + 4 * x, 4);
            rowEvery &= value & alphaMask;
            rowAny |= value & alphaMask;
        }
        everyAlpha &= rowEvery;
        if (rowAny == 0) continue;
        int first = 0, last = width - 1;
        // rowAny is nonzero here, so both searches meet a visible pixel before they leave the row.
        while (row[first * 4 + 3] == 0)
            ++first;
        while (row[last * 4 + 3] == 0)
            --last;
        left = std::min(left, first);
        right = std::max(right, last + 1);
        top = std::min(top, y);
        bottom = y + 1;
    }
    result.opaque = everyAlpha == alphaMask;
    // With no visible row, top is still height and bottom 0; the zeroed bounds are then kept
    // instead of the starting values.
    if (top < bottom) result = {result.opaque, left, top, right, bottom};
    return result;
}

namespace {
uint32_t bigEndian(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | b[at + size_t(i)];
    return value;
}

bool readPngSize(const std::vector<uint8_t>& b, int& width, int& height) {
    PngHeader header;
    if (!PngHeader::read(b, header)) return false;
    // A header value above INT_MAX would turn negative as an int; clamped, it still exceeds
    // kMaxSide in decode.
    width = int(std::min<uint32_t>(header.width, INT_MAX));
    height = int(std::min<uint32_t>(header.height, INT_MAX));
    return true;
}

// Walks the JPEG's marker segments to its frame header (any SOF but the DHT, JPG and DAC).
bool readJpegSize(const std::vector<uint8_t>& b, int& width, int& height) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return false;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA) return false;  // the scan began without a frame header
        const size_t length = bigEndian(b, at + 2, 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Height and width sit 5 and 7 bytes after the marker's start, two bytes each, so 9
            // bytes must be there.
            if (at + 9 > b.size()) return false;
            height = int(bigEndian(b, at + 5, 2));
            width = int(bigEndian(b, at + 7, 2));
            return true;
        }
        if (length < 2) return false;
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next marker at 20.
        at += 2 + length;
    }
    return false;
}
}  // namespace

bool Image::readSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    int w = 0, h = 0;
    if (!readPngSize(bytes, w, h) && !readJpegSize(bytes, w, h)) return false;
    if (w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    return true;
}

namespace {
// Logged, or kept for the caller to log.
void report(std::string* failure, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (failure) {
        *failure = line;
    } else {
        log("%s", line);
    }
}
}  // namespace

Image Image::decode(const std::vector<uint8_t>& bytes, const std::string& nameForLog, bool* opaque,
                    std::string* failure) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        report(failure, "Image: %s: no data or too much of it", nameForLog.c_str());
        return {};
    }
    int width = 0, height = 0;
    // A file whose size cannot be read here still goes to the codec, which may know its format.
    // The area is multiplied in 64 bits so that it cannot overflow.
    if (readSize(bytes, width, height) &&
        (width > kMaxSide || height > kMaxSide || int64_t(width) * height > kMaxPixels)) {
        report(failure,
               "Image: %s claims %d x %d pixels, more than %d on a side or %d in all: not decoded",
               nameForLog.c_str(), width, height, kMaxSide, kMaxPixels);
        return {};
    }
    Image image;
    bool noTransparency = false;
    std::string error;
    if (!ImageCodec::decode(bytes, image, noTransparency, error)) {
        report(failure, "Image: cannot decode %s: %s", nameForLog.c_str(), error.c_str());
        return {};
    }
    if (opaque) *opaque = noTransparency;
    return image;
}

bool Image::savePng(const std::string& path) const {
    if (!consistent(*this)) {
        log("Image: not saving an empty image as %s", path.c_str());
        return false;
    }
    AtomicFile file(path);
    // On each early return from here the uncommitted file's destructor removes the temporary, and
    // the target keeps its old content.
    if (!file.stream()) return false;
    if (!ImageCodec::writePng(file.stream(), *this)) {
        log("Image: PNG encoding failed for %s", path.c_str());
        return false;
    }
    return file.commit();
}

bool Image::saveJpeg(const std::string& path, int quality) const {
    if (!consistent(*this)) {
        log("Image: not saving an empty image as %s", path.c_str());
        return false;
    }
    AtomicFile file(path);
    if (!file.stream()) return false;
    if (!ImageCodec::writeJpeg(file.stream(), *this, std::clamp(quality, 1, 100))) return false;
    return file.commit();
}

}  // namespace engine
