/*
 * Turns compressed image bytes into RGBA rows through SDL_image, and writes pictures as PNG or
 * JPEG through libpng and libjpeg. Decoding passes from a memory stream to a surface, then to an
 * RGBA32 surface whose rows are copied into an Image. Both writers feed their library one row at a
 * time into a FILE* that the caller opens and closes. Encoder errors arrive by longjmp, so the
 * functions that call setjmp hold no objects with destructors.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/assets/ImageCodec.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// SDL's RGBA32 is R, G, B, A in memory whatever the byte order, as our rows are.
Image fromSurface(SDL_Surface* rgba) {
    Image image = Image::blank(rgba->w, rgba->h);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface's pitch may exceed its row bytes: a row 3 pixels
        // wide needs 12 bytes, and whatever padding follows it must not reach the image.
        std::memcpy(image.pixel(0, y), source + static_cast<size_t>(y) * rgba->pitch, rowBytes);
    }
    return image;
}

// libpng reports errors by longjmp; only plain data lives in this frame.
bool writePngRows(FILE* out, const Image& image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A failing libpng call below jumps back here with a nonzero result, so both failures share
    // one cleanup. Destroying accepts a null info.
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

// The base must stay the first member: libjpeg only knows a pointer to it, and jpegErrorExit casts
// that pointer back to the whole struct to find the jump buffer.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which ends the process. It must not return, since libjpeg
// does not expect to continue after an error.
[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    log("Image: JPEG encoder: %s", message);
    std::longjmp(errors->jump, 1);
}

// The caller supplies row, which must hold width * 3 bytes.
bool writeJpegRows(FILE* out, const Image& image, int quality, uint8_t* row) {
    jpeg_compress_struct cinfo;
    JpegErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegErrorExit;
    // Set before jpeg_create_compress, as that call can already raise an error.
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
    // The defaults depend on the input colour space, so that is set first; they also reset the
    // quality, so that is set after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t* source = image.pixel(0, static_cast<int>(cinfo.next_scanline));
        for (int x = 0; x < image.width; ++x) {
            // Drops alpha: pixel 2 is read from bytes 8 to 10 and stored in bytes 6 to 8.
            std::memcpy(row + x * 3, source + x * 4, 3);
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

bool ImageCodec::decode(const std::vector<uint8_t>& bytes, Image& out, std::string& error) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_image, which closes it on failure too.
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!decoded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the check, so that a failed conversion does not leak it.
    SDL_FreeSurface(decoded);
    if (!rgba) {
        error = std::string("cannot convert: ") + SDL_GetError();
        return false;
    }
    out = fromSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool ImageCodec::writePng(FILE* out, const Image& image) {
    return writePngRows(out, image);
}

bool ImageCodec::writeJpeg(FILE* out, const Image& image, int quality) {
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
    return writeJpegRows(out, image, quality, row.data());
}

}  // namespace engine
