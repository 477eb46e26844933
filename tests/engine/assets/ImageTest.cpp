/*
 * Checks how pictures are read, written and altered as RGBA bytes. Expected pixels are worked out
 * by hand or taken from SDL_image, so the decoder is not judged by its own encoder alone. Test
 * data is built in memory with libpng or zlib, or saved to a temporary directory and read back as
 * bytes. For size limits, a small real file has the size in its header overwritten, and the
 * decoder must return an empty image and log one line. A LogCapture has to exist before the decode
 * whose messages it counts.
 */
#include "engine/assets/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/engine/assets/TestFiles.h"
#include "tests/support/PngChunks.h"

using engine::Image;
using enginetest::LogCapture;
using enginetest::readFile;
using enginetest::TempDir;

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// Writes the four bytes as given, without premultiplying; a caller that wants premultiplied pixels
// passes them so. The position must lie inside the image.
void setPixel(Image& image, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* p = image.pixel(x, y);
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
}

// Encoded by SDL_image from a surface whose first row is the top by SDL's own definition, so
// the decoder's row order is checked against something other than our encoder.
std::vector<uint8_t> pngTopRedBottomBlue() {
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, which lets the colours be
    // copied in as plain arrays.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint8_t*>(s->pixels);
    const uint8_t top[] = {255, 0, 0, 255}, bottom[] = {0, 0, 255, 128};
    for (int x = 0; x < 2; ++x) {
        std::memcpy(px + x * 4, top, 4);
        // The second row starts at the pitch, not at 2 * 4 bytes, because SDL may pad its rows.
        std::memcpy(px + s->pitch + x * 4, bottom, 4);
    }
    TempDir dir;
    IMG_SavePNG(s, (dir / "ref.png").c_str());
    SDL_FreeSurface(s);
    // The bytes are read into the result before `dir` is destroyed and takes the file with it.
    return bytesOf(readFile(dir / "ref.png"));
}

TEST(Image, BlankIsTransparentBlackAndNonPositiveSizesAreEmpty) {
    Image image = Image::blank(3, 2);
    // 3 x 2 pixels of 4 bytes each make 24 zeros.
    EXPECT_EQ(image.rgba, std::vector<uint8_t>(24, 0));
    EXPECT_TRUE(Image::blank(0, 5).empty());
    EXPECT_TRUE(Image::blank(4, -1).rgba.empty());
}

// The third case tells rounding from truncation: 1 * 128 / 255 is 0.502, which must become 1 and
// not 0, while 128 * 128 / 255 is 64.25 and becomes 64. The last case divides evenly: 200 * 51 /
// 255 is 40. Alpha itself is left as it was.
TEST(Image, PremultiplyScalesColourByAlphaWithRounding) {
    struct Case {
        uint8_t in[4];
        uint8_t out[4];
    } cases[] = {
        {{255, 255, 255, 255}, {255, 255, 255, 255}},
        {{255, 128, 0, 0}, {0, 0, 0, 0}},
        {{255, 128, 1, 128}, {128, 64, 1, 128}},
        {{200, 100, 50, 51}, {40, 20, 10, 51}},
    };
    for (const auto& c : cases) {
        Image image = Image::blank(1, 1);
        std::copy(c.in, c.in + 4, image.rgba.begin());
        image.premultiply();
        // The alpha is printed as an int, since a uint8_t would come out as a character.
        EXPECT_EQ(image.rgba, std::vector<uint8_t>(c.out, c.out + 4)) << int(c.in[3]);
    }
}

TEST(Image, CoverageTellsOpacityAndTheBoundsOfWhatShows) {
    struct Pixel {
        int x, y;
        uint8_t alpha;
    };
    // Right and bottom lie one past the last pixel that shows: pixels at (2, 1) and (6, 3) give
    // the box 2, 1, 7, 4. An alpha of 1 is enough to count as showing, and a single 254 is enough
    // to lose opacity. With nothing showing, all four bounds are 0.
    struct Case {
        const char* name;
        uint8_t background;  // alpha of every other pixel
        std::vector<Pixel> pixels;
        bool opaque;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"transparent", 0, {}, false, 0, 0, 0, 0},
        {"opaque", 255, {}, true, 0, 0, 9, 5},
        {"one pixel short of opaque", 255, {{4, 2, 254}}, false, 0, 0, 9, 5},
        {"one faint pixel in a corner", 0, {{8, 4, 1}}, false, 8, 4, 9, 5},
        {"two pixels spanning a box", 0, {{2, 1, 255}, {6, 3, 40}}, false, 2, 1, 7, 4},
        {"a row at the top", 0, {{0, 0, 9}, {8, 0, 9}}, false, 0, 0, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = Image::blank(9, 5);
        // Starting at 3 and stepping by 4 touches alpha bytes alone. The colours stay black, so
        // the result can depend on nothing but alpha.
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            image.rgba[i] = c.background;
        // The single pixels go in after the background, which would otherwise overwrite them.
        for (const Pixel& p : c.pixels)
            image.pixel(p.x, p.y)[3] = p.alpha;
        Image::Coverage coverage = image.coverage();
        EXPECT_EQ(coverage.opaque, c.opaque);
        EXPECT_EQ(coverage.left, c.left);
        EXPECT_EQ(coverage.top, c.top);
        EXPECT_EQ(coverage.right, c.right);
        EXPECT_EQ(coverage.bottom, c.bottom);
    }
    // An empty image has no pixel below 255, yet it must not pass for opaque.
    EXPECT_FALSE(Image{}.coverage().opaque) << "an empty image";
}

TEST(Image, DecodesPngIntoRgbaRowsFromTheTop) {
    Image image = Image::decode(pngTopRedBottomBlue(), "ref.png");
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(std::vector<uint8_t>(image.pixel(1, 0), image.pixel(1, 0) + 4),
              (std::vector<uint8_t>{255, 0, 0, 255}));
    // Blue is still 255 beside an alpha of 128, so decoding leaves alpha straight; premultiplied
    // it would be 128. A decoder that flipped the rows would swap the two colours.
    EXPECT_EQ(std::vector<uint8_t>(image.pixel(0, 1), image.pixel(0, 1) + 4),
              (std::vector<uint8_t>{0, 0, 255, 128}));
}

// PNG is lossless, so the bytes must match exactly. Alpha runs down to 255 - 4 * 2 * 10 = 175
// where red is 200, a colour above its alpha, so the pixels have to pass through without being
// premultiplied or clamped to alpha.
TEST(Image, SavedPngDecodesToTheSamePixels) {
    TempDir dir;
    Image image = Image::blank(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            setPixel(image, x, y, x * 50, y * 80, 7, 255 - x * y * 10);
    ASSERT_TRUE(image.savePng(dir / "out.png"));
    Image back = Image::decode(bytesOf(readFile(dir / "out.png")), "out.png");
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, image.rgba);
}

// A premultiplied colour is already what the pixel looks like over black, so dropping alpha must
// keep 100, 50, 0. Dividing by alpha first would give about 199, 100, 0 instead.
TEST(Image, JpegDropsAlphaAsPremultipliedPixelsOverBlack) {
    TempDir dir;
    Image image = Image::blank(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            setPixel(image, x, y, 100, 50, 0, 128);  // premultiplied
    ASSERT_TRUE(image.saveJpeg(dir / "out.jpg", 95));
    std::string bytes = readFile(dir / "out.jpg");
    ASSERT_GE(bytes.size(), 3u);
    // FF D8 is the marker every JPEG starts with, which shows the file is a JPEG whatever its name
    // says.
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xD8);

    Image back = Image::decode(bytesOf(bytes), "out.jpg");
    ASSERT_EQ(back.width, 16);
    const uint8_t* p = back.pixel(8, 8);
    // JPEG is lossy, so a few steps of difference are allowed. A single flat colour keeps the
    // error small.
    EXPECT_NEAR(p[0], 100, 4);
    EXPECT_NEAR(p[1], 50, 4);
    EXPECT_NEAR(p[2], 0, 4);
    EXPECT_EQ(p[3], 255);
}

TEST(Image, BrokenDataIsLoggedWithTheNameAndEmpty) {
    const std::vector<uint8_t> cases[] = {
        {},
        bytesOf("not a picture at all"),
        bytesOf("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"),  // truncated header
        bytesOf("\xff\xd8\xff\xe0 truncated jpeg"),
    };
    for (const auto& bytes : cases) {
        // A new capture for each case keeps the count of one from including the lines of earlier
        // cases.
        LogCapture logs;
        EXPECT_TRUE(Image::decode(bytes, "broken.png").empty());
        EXPECT_EQ(logs.count("broken.png"), 1u);
    }
    auto png = pngTopRedBottomBlue();
    // This picture was valid until its end was cut off. The rows that might still be readable must
    // not be handed out as a partial image.
    png.resize(png.size() / 2);
    LogCapture logs;
    EXPECT_TRUE(Image::decode(png, "half.png").empty());
    EXPECT_EQ(logs.count("half.png"), 1u);
}

TEST(Image, SavingFailsCleanlyAndKeepsTheOldFile) {
    TempDir dir;
    LogCapture logs;
    EXPECT_FALSE(Image{}.savePng(dir / "empty.png"));
    // The directory does not exist, so the save has to report failure.
    EXPECT_FALSE(Image::blank(2, 2).saveJpeg(dir / "missing/dir/x.jpg"));

    enginetest::writeFile(dir / "keep.png", "old");
    Image inconsistent = Image::blank(2, 2);
    // 2 x 2 pixels need 16 bytes. The mismatch has to be noticed without the existing file having
    // been truncated, as the read below confirms.
    inconsistent.rgba.resize(3);  // a width and height the pixels do not match
    EXPECT_FALSE(inconsistent.savePng(dir / "keep.png"));
    EXPECT_EQ(readFile(dir / "keep.png"), "old");
}

}  // namespace

namespace {
// A real picture's bytes with the size its header claims changed; false when none was found.
bool claimSize(std::vector<uint8_t>& bytes, int width, int height) {
    // Writes a number as two bytes, high byte first, the order JPEG uses: 20000 is 0x4E20 and
    // becomes 4E, 20.
    const auto put16 = [&](size_t at, int v) {
        bytes[at] = uint8_t(v >> 8);
        bytes[at + 1] = uint8_t(v);
    };
    // The first byte tells the two formats apart, so `bytes` must not be empty. In a PNG the
    // 8-byte signature, the chunk length and the chunk type come first, which puts the width at 16
    // and the height at 20. The chunk's checksum is left as it was, so the tests rely on the
    // claimed size being reported in spite of it.
    if (bytes[0] == 0x89) {  // PNG: IHDR at 16
        for (int i = 0; i < 4; ++i) {
            bytes[16 + size_t(i)] = uint8_t(uint32_t(width) >> (24 - 8 * i));
            bytes[20 + size_t(i)] = uint8_t(uint32_t(height) >> (24 - 8 * i));
        }
        return true;
    }
    // Skips the two-byte start marker, then walks from segment to segment. The loop condition
    // keeps the width's last byte, at + 8, inside the data.
    for (size_t at = 2; at + 9 < bytes.size();) {  // JPEG: the baseline frame header
        // In this segment the marker is followed by a two-byte length and one byte of precision,
        // so the height is at 5 and the width at 7. Other frame types, such as progressive, are
        // not matched and end in false.
        if (bytes[at + 1] == 0xC0) {
            put16(at + 5, height);
            put16(at + 7, width);
            return true;
        }
        // The stored length counts its own two bytes but not the marker's two. A length of 16
        // therefore moves on by 18.
        at += 2 + size_t((bytes[at + 2] << 8) | bytes[at + 3]);
    }
    return false;
}
}  // namespace

TEST(Image, HeadersTellTheSizeAndHugeClaimsAreNotDecoded) {
    TempDir dir;
    Image image = Image::blank(24, 10);
    ASSERT_TRUE(image.savePng(dir / "a.png"));
    ASSERT_TRUE(image.saveJpeg(dir / "a.jpg"));
    for (const char* name : {"a.png", "a.jpg"}) {
        std::vector<uint8_t> bytes = bytesOf(readFile(dir / name));
        int w = 0, h = 0;
        // The true size has to be read first, because claimSize then changes these same bytes.
        ASSERT_TRUE(Image::readSize(bytes, w, h)) << name;
        EXPECT_EQ(w, 24) << name;
        EXPECT_EQ(h, 10) << name;
        ASSERT_TRUE(claimSize(bytes, 20000, 20000)) << name;
        LogCapture logs;
        EXPECT_TRUE(Image::decode(bytes, name).empty()) << name;
        // The message must name the claimed size, which shows that the picture was turned down for
        // its size and not for some other damage.
        EXPECT_EQ(logs.count("claims 20000 x 20000"), 1u) << name;
    }
    int w = 0, h = 0;
    // A GIF signature is not among the headers that readSize understands.
    EXPECT_FALSE(Image::readSize(bytesOf("GIF89a...."), w, h));
    EXPECT_FALSE(Image::readSize(bytesOf("\xff\xd8\xff\xe0\x00"), w, h));
}

namespace {
// An RGBA PNG of `side` x `side` whose one IDAT inflates to `inflated` zero bytes (filter
// "none" and transparent black rows, for as long as they go).
std::vector<uint8_t> zeroPng(int side, size_t inflated) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    appendBigEndian(header, uint32_t(side));
    appendBigEndian(header, uint32_t(side));
    // 8 bits per sample and colour type 6, which is RGBA, then the standard compression and filter
    // methods and no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    appendChunk(png, "IHDR", header);

    // One buffer of 1 MiB of zeros is fed to zlib over and over, so a gigabyte of input never has
    // to be in memory at once.
    std::vector<uint8_t> compressed, zeros(1 << 20, 0);
    z_stream stream{};
    // Level 1 is the fastest, and zeros still shrink to a tiny fraction of their size.
    deflateInit(&stream, 1);
    for (size_t left = inflated; left > 0 || stream.avail_in > 0;) {
        const size_t piece = std::min(left, zeros.size());
        stream.next_in = zeros.data();
        stream.avail_in = uInt(piece);
        left -= piece;
        // The stream may be finished only with the last piece. 16448 bytes fit in one piece, which
        // is finished at once; 1 GiB takes 1024 pieces, and the last of them carries Z_FINISH.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        // A full output buffer means zlib may hold more, so it is called again until there is room
        // left. After Z_FINISH it also has to reach Z_STREAM_END, or the data would lack its end.
        do {
            uint8_t out[1 << 16];
            stream.next_out = out;
            stream.avail_out = sizeof out;
            status = deflate(&stream, flush);
            compressed.insert(compressed.end(), out, out + (sizeof out - stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }
    deflateEnd(&stream);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}
}  // namespace

// The header says 64 x 64; the data inflates to 1 GiB. Only the rows the header needs are
// inflated, and data beyond them refuses the picture.
TEST(Image, ADecompressionBombIsRefusedWithoutInflatingIt) {
    // Each row is one filter byte and 64 pixels of 4 bytes, 257 in all, so the picture needs
    // exactly 16448 bytes.
    const size_t rows = 64 * (1 + 64 * 4);
    // The same builder with the exact amount must decode. Otherwise the refusal below could come
    // from a badly built file.
    Image exact = Image::decode(zeroPng(64, rows), "exact.png");
    ASSERT_EQ(exact.width, 64);
    ASSERT_EQ(exact.height, 64);
    EXPECT_EQ(exact.rgba, std::vector<uint8_t>(64 * 64 * 4, 0));

    const std::vector<uint8_t> bomb = zeroPng(64, size_t(1) << 30);
    LogCapture logs;
    EXPECT_TRUE(Image::decode(bomb, "bomb.png").empty());
    // One line in all may name the picture, so the refusal is not followed by a second error from
    // the decoder.
    EXPECT_EQ(logs.count("bomb.png"), 1u);
    EXPECT_EQ(logs.count("more than its 64 x 64 pixels need"), 1u);
}

// Sides within the limit but too many pixels in all: refused from the header, unread.
TEST(Image, PicturesBeyondThePixelBudgetAreRefused) {
    TempDir dir;
    ASSERT_TRUE(Image::blank(8, 8).savePng(dir / "a.png"));
    ASSERT_TRUE(Image::blank(8, 8).saveJpeg(dir / "a.jpg"));
    for (const char* name : {"a.png", "a.jpg"}) {
        std::vector<uint8_t> bytes = bytesOf(readFile(dir / name));
        // 4096 is allowed as a side, but 4096 x 4096 is 16,777,216 pixels, or 64 MiB as RGBA. The
        // refusal must therefore come from the total.
        ASSERT_TRUE(claimSize(bytes, Image::kMaxSide, Image::kMaxSide)) << name;
        LogCapture logs;
        EXPECT_TRUE(Image::decode(bytes, name).empty()) << name;
        EXPECT_EQ(logs.count("claims 4096 x 4096"), 1u) << name;
    }
}

namespace {
// One variant of PNG to build and what to expect of it. The colour type and interlace fields hold
// libpng's own constants and go into the header as they are.
struct PngKind {
    const char* name;
    int colourType, bitDepth, interlace;
    bool transparentEntry;  // a tRNS chunk: the palette's first colour, or one grey or RGB value
    bool opaque;            // what the decoder must say
};

// Called by libpng with each piece of the file it produces, so it appends. The pointer it gets
// back is the vector handed to png_set_write_fn, which must outlive the writer.
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A 13 x 7 picture of the kind, its samples a pattern that differs in every channel.
std::vector<uint8_t> pngOfKind(const PngKind& kind) {
    const int width = 13, height = 7;
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendToVector, nullptr);
    png_set_IHDR(png, info, width, height, kind.bitDepth, kind.colourType, kind.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[16];
        // Sixteen different colours, as many as 4 bits can address, so a wrong index shows up as a
        // wrong colour.
        for (int i = 0; i < 16; ++i)
            palette[i] = {png_byte(i * 16), png_byte(255 - i * 8), png_byte(i * 5)};
        png_set_PLTE(png, info, palette, 16);
    }
    if (kind.transparentEntry) {
        // For a palette, the one alpha value makes entry 0 transparent and leaves the others
        // opaque. For grey or RGB, `value` names the colour that counts as transparent. In the RGB
        // pattern neighbouring channels differ by 53 modulo 256, so no pixel is 3, 3, 3; the
        // picture must be reported as not opaque because of the chunk alone.
        png_byte alpha[1] = {0};
        png_color_16 value{};
        value.gray = 3;
        value.red = value.green = value.blue = 3;
        png_set_tRNS(png, info, alpha, 1, &value);
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    // The largest sample: 15 for 4 bits, 255 for 8. For 16 bits it stays at 255, since the pattern
    // fills the high byte and derives the low one from it.
    const int maximum = (1 << std::min(kind.bitDepth, 8)) - 1;
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<uint8_t> row(rowBytes);
    // Seven passes for Adam7, otherwise one. For each pass libpng wants all the rows again at full
    // width and picks out the pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            // Samples smaller than a byte are ORed in below, so bits left over from the previous
            // row would spoil this one.
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < channels; ++c) {
                    const int sample = (x * 37 + y * 91 + c * 53) % (maximum + 1);
                    const int index = x * channels + c;
                    if (kind.bitDepth == 16) {
                        // PNG stores 16-bit samples high byte first. The low byte differs from the
                        // high one, as in 37 and 37 * 7 = 259, which wraps to 3, so mixing up the
                        // two bytes changes the result.
                        row[size_t(index) * 2] = uint8_t(sample);
                        row[size_t(index) * 2 + 1] = uint8_t(sample * 7);
                    } else {
                        const int perByte = 8 / kind.bitDepth;
                        // The leftmost sample takes the highest bits. With 4 bits, index 0 is
                        // shifted by 4 and index 1 by 0; with 8 bits the shift is 0 and each
                        // sample has its own byte.
                        const int shift = 8 - kind.bitDepth * (index % perByte + 1);
                        row[size_t(index / perByte)] |= uint8_t(sample << shift);
                    }
                }
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// SDL_image's reading of the same bytes, as RGBA rows.
std::vector<uint8_t> referenceRgba(const std::vector<uint8_t>& bytes) {
    // The stream reads straight from `bytes` without copying. The 1 in the next call makes
    // SDL_image close it, even when loading fails.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* decoded = IMG_Load_RW(stream, 1);
    if (!decoded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        // Copies the visible part of each row, 52 bytes for 13 pixels, and leaves out the padding
        // that the pitch may include.
        pixels.insert(pixels.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return pixels;
}
}  // namespace

// Every kind of PNG decodes to the pixels SDL_image makes of it, and tells whether it can
// have transparent pixels at all.
TEST(Image, EveryKindOfPngDecodesAsSdlImageReadsIt) {
    const PngKind kinds[] = {
        {"rgb", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false, true},
        {"rgba", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE, false, false},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, false, true},
        {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4, PNG_INTERLACE_NONE, false, true},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, false, false},
        {"palette", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, false, true},
        {"palette with tRNS", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, true, false},
        {"rgb with tRNS", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, true, false},
        {"rgba 16-bit", PNG_COLOR_TYPE_RGBA, 16, PNG_INTERLACE_NONE, false, false},
        {"rgba interlaced", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_ADAM7, false, false},
        {"palette interlaced", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_ADAM7, false, true},
    };
    for (const PngKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::vector<uint8_t> bytes = pngOfKind(kind);
        // Starts as the opposite of the expected answer, so a decoder that never set it would fail
        // the check.
        bool opaque = !kind.opaque;
        Image image = Image::decode(bytes, kind.name, &opaque);
        ASSERT_EQ(image.width, 13);
        ASSERT_EQ(image.height, 7);
        EXPECT_EQ(image.rgba, referenceRgba(bytes));
        EXPECT_EQ(opaque, kind.opaque);
    }
}

// A JPEG decodes to SDL_image's pixels too (the same decoder settings), and is opaque.
TEST(Image, JpegDecodesAsSdlImageReadsItAndIsOpaque) {
    TempDir dir;
    Image pattern = Image::blank(29, 11);
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 29; ++x)
            setPixel(pattern, x, y, uint8_t(x * 9), uint8_t(y * 23), uint8_t(x * y), 255);
    }
    ASSERT_TRUE(pattern.saveJpeg(dir / "p.jpg"));
    const std::vector<uint8_t> bytes = bytesOf(readFile(dir / "p.jpg"));
    bool opaque = false;
    Image image = Image::decode(bytes, "p.jpg", &opaque);
    EXPECT_EQ(image.rgba, referenceRgba(bytes));
    EXPECT_TRUE(opaque);
}
