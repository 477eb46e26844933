/*
 * Turns PNG and JPEG bytes into RGBA pixels and back, with SDL_image taking the inputs the two
 * direct readers pass on. decode tries PNG, then JPEG, then SDL_image; a reader that recognises
 * its format but fails ends the search. The PNG reader is driven by callbacks that share one
 * PngRead, while the JPEG reader pulls scanlines itself. libpng and libjpeg leave on errors by
 * longjmp, back to a setjmp in the function that started them, so objects with destructors are
 * kept in frames the jump does not cross.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <string_view>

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
        // A surface's rows may be padded, so the source advances by pitch while only width * 4
        // bytes are copied.
        std::memcpy(image.pixel(0, y), source + static_cast<size_t>(y) * rgba->pitch, rowBytes);
    }
    return image;
}

// libpng reports errors by longjmp; only plain data lives in this frame.
bool writePngRows(FILE* out, const Image& image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // An error in a later libpng call returns to this setjmp with a nonzero value, so one branch
    // cleans up for all of them. A null info is accepted by the destroy call.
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
    // Has to stay first: the error handlers cast the library's jpeg_error_mgr pointer back to the
    // whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    std::string* message = nullptr;
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    log("Image: JPEG encoder: %s", message);
    // libjpeg expects error_exit not to return, and its default ends the process.
    std::longjmp(errors->jump, 1);
}

bool writeJpegRows(FILE* out, const Image& image, int quality, uint8_t* row) {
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
            // Takes R, G and B of each four-byte pixel: pixel 2 goes from offset 8 to offset 6.
            std::memcpy(row + x * 3, source + x * 4, 3);
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// NotThisFormat sends decode on to the next reader, while Failed is final.
enum class ReadResult { Read, Failed, NotThisFormat };

bool withinBudget(png_uint_32 width, png_uint_32 height, std::string& error) {
    // The area is multiplied in 64 bits. 4096 x 2048 is exactly the 8388608 pixels allowed; 4096 x
    // 2049 is refused.
    if (width == 0 || height == 0 || width > png_uint_32(Image::kMaxSide) ||
        height > png_uint_32(Image::kMaxSide) ||
        uint64_t(width) * height > uint64_t(Image::kMaxPixels)) {
        error = "a size of " + std::to_string(width) + " x " + std::to_string(height) +
                " is beyond what a picture may have";
        return false;
    }
    return true;
}

// Passes the message to the caller instead of logging it, since decoding may run on a worker
// thread.
[[noreturn]] void jpegDecoderError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    *errors->message = message;
    std::longjmp(errors->jump, 1);
}

void quietJpeg(j_common_ptr, int) {}

// Straight into the RGBA rows (libjpeg-turbo writes the alpha byte as 255); a JPEG is opaque.
// Only the scanlines of the frame's size are read, whatever follows them in the file.
ReadResult readJpeg(const std::vector<uint8_t>& bytes, Image& out, bool& opaque,
                    std::string& error) {
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8) return ReadResult::NotThisFormat;
    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
    errors.message = &error;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegDecoderError;
    errors.base.emit_message = quietJpeg;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out = Image();
        return ReadResult::Failed;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // libjpeg does not convert these to RGB, so SDL_image gets the file.
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&cinfo);
        return ReadResult::NotThisFormat;
    }
    if (!withinBudget(cinfo.image_width, cinfo.image_height, error)) {
        jpeg_destroy_decompress(&cinfo);
        return ReadResult::Failed;
    }
    // Has to be chosen after the header is read, which sets a default, and before decompression
    // starts.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    out = Image::blank(int(cinfo.output_width), int(cinfo.output_height));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {out.pixel(0, int(cinfo.output_scanline))};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_destroy_decompress(&cinfo);  // the rest of the file is not read
    opaque = true;
    return ReadResult::Read;
}

// Other formats and colour spaces (a CMYK JPEG): SDL_image, through a converted surface.
bool decodeWithSdl(const std::vector<uint8_t>& bytes, Image& out, std::string& error) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes IMG_Load_RW close the stream, on failure as well.
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!decoded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        error = std::string("cannot convert: ") + SDL_GetError();
        return false;
    }
    out = fromSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// The progressive reader's state: libpng is fed the file piece by piece and calls back with
// the header and each row. Feeding stops once the last row is in, so compressed data beyond
// what the header's size needs is never inflated: a small picture whose data would inflate to
// gigabytes costs one piece, and is refused.
struct PngRead {
    std::string& error;
    Image& out;
    bool& opaque;
    int lastPass = 0;
    bool rowsDone = false;
    bool extraData = false;
};

// The feeding loop looks at rowsDone only between pieces, so this bounds how much input is
// processed past the last row.
constexpr size_t kPngPiece = 8192;
// Image data left unread once every row is in: at most a zlib stream's end and its chunk's
// CRC. Far more is data no row needs.
constexpr size_t kPngTailLimit = 4096;

// Where the last IDAT chunk ends in the file (0 when there is none).
size_t endOfPngData(const std::vector<uint8_t>& bytes) {
    size_t end = 0;
    // Starts after the 8-byte signature. A chunk is its data plus 12 bytes of length, type and
    // CRC: IHDR at 8 with 13 bytes leads to 33, and an IDAT there with length 100 ends at 145.
    for (size_t at = 8; at + 8 <= bytes.size();) {
        const size_t length = (size_t(bytes[at]) << 24) | (size_t(bytes[at + 1]) << 16) |
                              (size_t(bytes[at + 2]) << 8) | bytes[at + 3];
        if (std::memcmp(&bytes[at + 4], "IDAT", 4) == 0) end = at + 12 + length;
        at += 12 + length;
    }
    return end;
}

PngRead& readState(png_structp png) {
    return *static_cast<PngRead*>(png_get_progressive_ptr(png));
}

void pngError(png_structp png, png_const_charp message) {
    // Uses the error pointer, set when the read struct is created, because an error can come
    // before the progressive pointer is set.
    static_cast<PngRead*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void pngWarning(png_structp png, png_const_charp message) {
    const std::string_view text = message;
    // libpng gives warnings only as text, so surplus image data is recognised by its wording.
    // Other warnings are ignored.
    if (text.find("Extra compressed data") != text.npos || text.find("Too much") != text.npos) {
        static_cast<PngRead*>(png_get_error_ptr(png))->extraData = true;
    }
}

// Any PNG becomes 8-bit RGBA, its rows written straight into the picture's pixels.
void pngHeader(png_structp png, png_infop info) {
    PngRead& read = readState(png);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Jumps directly because withinBudget has filled in the reason, which png_error would
    // overwrite.
    if (!withinBudget(width, height, read.error)) png_longjmp(png, 1);
    const int colour = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Read before the transformations below, so it describes the file's own format: either an
    // alpha channel or a tRNS entry means pixels may be transparent.
    read.opaque = (colour & PNG_COLOR_MASK_ALPHA) == 0 && !transparency;
    // Together these bring palettes, low bit depths, tRNS, 16-bit samples and grey to 8-bit RGBA;
    // 0xFF fills in alpha where the file has none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // The call returns the number of passes, 7 for an interlaced file and 1 otherwise, so lastPass
    // is 6 or 0.
    read.lastPass = png_set_interlace_handling(png) - 1;
    png_read_update_info(png, info);
    // After the update the row size includes the transformations. It must match the picture's, as
    // rows are written straight into it: a width of 100 needs 400 bytes.
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row size");
    read.out = Image::blank(int(width), int(height));
}

void pngRow(png_structp png, png_bytep row, png_uint_32 y, int pass) {
    PngRead& read = readState(png);
    if (y >= png_uint_32(read.out.height)) return;
    // Merges the pixels of this pass with those of earlier ones, and does nothing when libpng
    // passes a null row for an unchanged line.
    png_progressive_combine_row(png, read.out.pixel(0, int(y)), row);
    if (pass == read.lastPass && y + 1 == png_uint_32(read.out.height)) read.rowsDone = true;
}

void pngEnd(png_structp png, png_infop) {
    readState(png).rowsDone = true;
}

// libpng reports errors by longjmp; only plain data lives in this frame.
ReadResult readPng(const std::vector<uint8_t>& bytes, Image& out, bool& opaque,
                   std::string& error) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return ReadResult::NotThisFormat;
    PngRead read{error, out, opaque};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, pngError, pngWarning);
    if (!png) return ReadResult::Failed;
    png_infop info = png_create_info_struct(png);
    // Errors from the callbacks land here too, with the reason already in error. A partly filled
    // picture is dropped.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        out = Image();
        return ReadResult::Failed;
    }
    png_set_progressive_read_fn(png, &read, pngHeader, pngRow, pngEnd);
    size_t at = 0;
    while (!read.rowsDone && at < bytes.size()) {
        const size_t piece = std::min(kPngPiece, bytes.size() - at);
        png_process_data(png, info, const_cast<png_bytep>(bytes.data() + at), piece);
        at += piece;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    // Feeding may have stopped before the end, so the remaining IDAT data is measured, not
    // inflated: with at = 8192, data ending by 12288 passes and data ending at 12289 is refused.
    if (!read.rowsDone) {
        error = "the file ends early";
    } else if (read.extraData || endOfPngData(bytes) > at + kPngTailLimit) {
        error = "its data holds more than its " + std::to_string(out.width) + " x " +
                std::to_string(out.height) + " pixels need; not inflated further";
    } else {
        return ReadResult::Read;
    }
    out = Image();
    return ReadResult::Failed;
}

}  // namespace

bool ImageCodec::decode(const std::vector<uint8_t>& bytes, Image& out, bool& opaque,
                        std::string& error) {
    const ReadResult png = readPng(bytes, out, opaque, error);
    if (png != ReadResult::NotThisFormat) return png == ReadResult::Read;
    const ReadResult jpeg = readJpeg(bytes, out, opaque, error);
    if (jpeg != ReadResult::NotThisFormat) return jpeg == ReadResult::Read;
    // Nothing on this path tells whether the format has transparency, so the caller is left to
    // premultiply and measure the pixels.
    opaque = false;
    return decodeWithSdl(bytes, out, error);
}

bool ImageCodec::writePng(FILE* out, const Image& image) {
    return writePngRows(out, image);
}

bool ImageCodec::writeJpeg(FILE* out, const Image& image, int quality) {
    // Owned here, outside the function that longjmp returns to, so the vector is freed normally on
    // errors too. It holds one RGB row, 3 bytes a pixel.
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
    return writeJpegRows(out, image, quality, row.data());
}

}  // namespace engine
