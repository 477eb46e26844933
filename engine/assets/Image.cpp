#include "engine/assets/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstring>

#include "engine/assets/AtomicFile.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// SDL's RGBA32 is R, G, B, A in memory whatever the byte order, as our rows are.
Image fromSurface(SDL_Surface* rgba) {
    Image image = Image::blank(rgba->w, rgba->h);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.pixel(0, y), source + static_cast<size_t>(y) * rgba->pitch, rowBytes);
    }
    return image;
}

// libpng reports errors by longjmp; only plain data lives in this frame.
bool writePng(FILE* out, const Image& image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.pixel(0, y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    log("Image: JPEG encoder: %s", message);
    std::longjmp(errors->jump, 1);
}

// Writes the colour channels as they are: premultiplied pixels are already composited over
// black, which is what dropping alpha must give.
bool writeJpeg(FILE* out, const Image& image, int quality, uint8_t* row) {
    jpeg_compress_struct cinfo;
    JpegErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegErrorExit;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t* source = image.pixel(0, static_cast<int>(cinfo.next_scanline));
        for (int x = 0; x < image.width; ++x) {
            std::memcpy(row + x * 3, source + x * 4, 3);
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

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
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    return image;
}

void Image::premultiply() {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) {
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
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 24 || !std::equal(kSignature, kSignature + 8, b.begin())) return false;
    if (std::string(b.begin() + 12, b.begin() + 16) != "IHDR") return false;
    width = int(std::min<uint32_t>(bigEndian(b, 16, 4), INT_MAX));
    height = int(std::min<uint32_t>(bigEndian(b, 20, 4), INT_MAX));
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
            if (at + 9 > b.size()) return false;
            height = int(bigEndian(b, at + 5, 2));
            width = int(bigEndian(b, at + 7, 2));
            return true;
        }
        if (length < 2) return false;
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

Image Image::decode(const std::vector<uint8_t>& bytes, const std::string& nameForLog) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        log("Image: %s: no data or too much of it", nameForLog.c_str());
        return {};
    }
    int width = 0, height = 0;
    if (readSize(bytes, width, height) && (width > kMaxSide || height > kMaxSide)) {
        log("Image: %s claims %d x %d pixels, more than %d on a side: not decoded",
            nameForLog.c_str(), width, height, kMaxSide);
        return {};
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!decoded) {
        log("Image: cannot decode %s: %s", nameForLog.c_str(), IMG_GetError());
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        log("Image: cannot convert %s: %s", nameForLog.c_str(), SDL_GetError());
        return {};
    }
    Image image = fromSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool Image::savePng(const std::string& path) const {
    if (!consistent(*this)) {
        log("Image: not saving an empty image as %s", path.c_str());
        return false;
    }
    AtomicFile file(path);
    if (!file.stream()) return false;
    if (!writePng(file.stream(), *this)) {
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
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    if (!writeJpeg(file.stream(), *this,
                   quality < 1     ? 1
                   : quality > 100 ? 100
                                   : quality,
                   row.data())) {
        return false;
    }
    return file.commit();
}

}  // namespace engine
