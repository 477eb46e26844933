// Fonts in the browser build: stb_truetype. Sizes follow SDL2_ttf's: the pixel size is the em
// square, the line's picture is ascent to descent high and the line skip is the font's own.
// An outline is the glyphs' coverage grown by the outline width (a round brush), which is
// what the desktop's stroker draws for the rounded fonts the app uses.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "engine/text/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

using FontBytes = std::vector<unsigned char>;

struct Font::Face {
    // info holds a raw pointer into this buffer, so the face keeps a share of it for as long as
    // info is in use. Moving the face or the Font leaves the buffer where it is, and the pointer
    // stays valid.
    std::shared_ptr<const FontBytes> bytes;  // stb reads the file's bytes in place
    stbtt_fontinfo info{};
    float scale = 1;
    int ascent = 0, descent = 0, lineSkip = 0;  // pixels; descent below the baseline, negative
    int outline = 0;
};

namespace {
// One copy of each file for all its sizes (the fonts with Hangul are megabytes).
std::shared_ptr<const FontBytes> readShared(const std::string& path) {
    // The map holds weak references, so it never keeps a file in memory by itself: the bytes go
    // away with the last Face that shares them, and the next request reads the file again.
    static std::map<std::string, std::weak_ptr<const FontBytes>> files;
    // operator[] adds an empty entry for a new path, and locking an empty or expired entry gives
    // null, so both cases fall through to reading. A file that can't be opened is therefore tried
    // again at the next call.
    if (auto shared = files[path].lock()) return shared;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    auto bytes = std::make_shared<const FontBytes>(std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>());
    files[path] = bytes;
    return bytes;
}

// The code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::vector<int> codePoints(const std::string& utf8) {
    std::vector<int> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's top bits give the sequence length: 110 means 2, 1110 means 3 and 11110
        // means 4 bytes. A continuation byte or any other pattern gives 0, which marks it
        // malformed.
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        // Only the payload bits of the lead byte are kept, and each continuation byte then appends
        // six more. For C3 A9: 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9, which is é.
        int code = length == 1   ? lead
                   : length == 2 ? lead & 0x1F
                   : length == 3 ? lead & 0x0F
                                 : lead & 0x07;
        // The length is checked before the loop reads ahead, so a sequence cut off by the end of
        // the text is never read past its last byte.
        bool valid = length > 0 && i + size_t(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(valid ? code : 0xFFFD);
        // After a failure only one byte is skipped, so a good character right behind a broken one
        // is still found. E2 80 at the end of the text gives two U+FFFD, one for each byte.
        i += valid ? size_t(length) : 1;
    }
    return out;
}

// Pen positions of each glyph along the line, in pixels, and the line's advance.
std::vector<float> penPositions(const Font::Face& face, const std::vector<int>& codes,
                                float& advance) {
    // Positions stay fractional, so rounding errors don't add up along the line. With advances of
    // 500 and 600 units, a kerning of -50 between them and a scale of 0.02, the pens are 0 and 9
    // and the advance is 21.
    std::vector<float> pens;
    float x = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        pens.push_back(x);
        int glyphAdvance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&face.info, codes[i], &glyphAdvance, &bearing);
        x += float(glyphAdvance) * face.scale;
        // Kerning belongs to a pair, so the last glyph adds only its own advance.
        if (i + 1 < codes.size())
            x += float(stbtt_GetCodepointKernAdvance(&face.info, codes[i], codes[i + 1])) *
                 face.scale;
    }
    advance = x;
    return pens;
}

// The coverage grown by `radius` pixels in every direction, with a soft edge one pixel wide.
GlyphCoverage grown(const GlyphCoverage& fill, int radius) {
    // The result has the same size as the input and the brush is clipped at its edges. The caller
    // has to leave `radius` empty pixels around the glyphs, which render() does with its border.
    GlyphCoverage out;
    out.width = fill.width;
    out.height = fill.height;
    out.alpha.assign(fill.alpha.size(), 0);
    std::vector<int> dxs, dys;
    std::vector<float> weights;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            // The brush is full up to half a pixel inside the radius and fades to nothing half a
            // pixel outside. For radius 2, the offset (1, 1) weighs 1, (2, 0) weighs 0.5, (2, 1)
            // about 0.26, and (2, 2) is left out.
            float weight =
                std::clamp(float(radius) + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
            if (weight <= 0) continue;
            dxs.push_back(dx);
            dys.push_back(dy);
            weights.push_back(weight);
        }
    }
    for (int y = 0; y < fill.height; ++y) {
        for (int x = 0; x < fill.width; ++x) {
            const uint8_t source = fill.at(x, y);
            if (source == 0) continue;
            for (size_t k = 0; k < weights.size(); ++k) {
                const int tx = x + dxs[k], ty = y + dys[k];
                if (tx < 0 || ty < 0 || tx >= out.width || ty >= out.height) continue;
                uint8_t& target = out.alpha[static_cast<size_t>(ty) * out.width + tx];
                // Taking the maximum instead of a sum keeps overlapping brush stamps from
                // darkening the soft edge, and makes the result independent of the order of the
                // pixels.
                target = std::max(target, uint8_t(std::lround(float(source) * weights[k])));
            }
        }
    }
    return out;
}
}  // namespace

// Returns null and sets `error` on failure; on success `error` is left as it was. The bytes have
// to be in place before stb is set up, since everything after that reads from them.
std::unique_ptr<Font> Font::open(const std::string& path, int pixelSize, int outlineWidth,
                                 std::string& error) {
    auto face = std::make_unique<Face>();
    face->bytes = readShared(path);
    if (!face->bytes || face->bytes->empty()) {
        error = "cannot read the file";
        return nullptr;
    }
    const unsigned char* data = face->bytes->data();
    // Index 0 picks the first font of a collection, or the only one in a plain file. Data that stb
    // doesn't recognise gives a negative offset.
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, data, offset)) {
        error = "not a TrueType font";
        return nullptr;
    }
    face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, float(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    // Rounding up moves the negative descent towards zero. At 1/32 pixel per unit, an ascent of
    // 810, a descent of -210 and no gap become 26, -6 and a line skip of 32.
    face->ascent = int(std::ceil(float(ascent) * face->scale));
    face->descent = int(std::ceil(float(descent) * face->scale));
    face->lineSkip = int(std::ceil(float(ascent - descent + gap) * face->scale));
    face->outline = std::max(outlineWidth, 0);
    return std::make_unique<Font>(std::move(face));
}

Font::Font(std::unique_ptr<Face> face) : face_(std::move(face)) {}
Font::~Font() = default;

// The outline is not counted here, while the picture from render() is wider by twice the outline
// width.
int Font::width(const std::string& utf8) const {
    float advance = 0;
    penPositions(*face_, codePoints(utf8), advance);
    return int(std::ceil(advance));
}

int Font::lineSkip() const {
    return face_->lineSkip;
}

GlyphCoverage Font::render(const std::string& utf8) const {
    const std::vector<int> codes = codePoints(utf8);
    if (codes.empty()) return {};
    float advance = 0;
    const std::vector<float> pens = penPositions(*face_, codes, advance);
    const int border = face_->outline;
    GlyphCoverage line;
    line.width = int(std::ceil(advance)) + 2 * border;
    line.height = face_->ascent - face_->descent + 2 * border;
    if (line.width <= 0 || line.height <= 0) return {};
    line.alpha.assign(static_cast<size_t>(line.width) * line.height, 0);
    // Rows count downwards and stb's box is relative to the baseline, so y0 is negative for what
    // stands above it. With a border of 2, an ascent of 26 and a y0 of -15, the glyph starts at
    // row 13.
    const int baseline = border + face_->ascent;
    std::vector<unsigned char> glyph;
    for (size_t i = 0; i < codes.size(); ++i) {
        const float pen = float(border) + pens[i];
        // The whole part of the pen places the bitmap and the fraction goes into the rasterizing.
        // The box and the bitmap must use the same shift, or the glyph would not fit its buffer.
        const float shift = pen - std::floor(pen);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(&face_->info, codes[i], face_->scale, face_->scale,
                                            shift, 0, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A space has no box, but its advance is already in the later pens.
        if (w <= 0 || h <= 0) continue;
        glyph.assign(static_cast<size_t>(w) * h, 0);
        stbtt_MakeCodepointBitmapSubpixel(&face_->info, glyph.data(), w, h, w, face_->scale,
                                          face_->scale, shift, 0, codes[i]);
        const int left = int(std::floor(pen)) + x0, top = baseline + y0;
        // Glyphs can reach outside the line's box, for example to the left of their pen, so both
        // loops start and stop at the picture's edges.
        for (int y = std::max(0, -top); y < h && top + y < line.height; ++y) {
            for (int x = std::max(0, -left); x < w && left + x < line.width; ++x) {
                uint8_t& target = line.alpha[static_cast<size_t>(top + y) * line.width + left + x];
                // Neighbouring glyphs may overlap; their coverage is added and held at 255 so that
                // it can't wrap around.
                target =
                    uint8_t(std::min(255, int(target) + glyph[static_cast<size_t>(y) * w + x]));
            }
        }
    }
    return border > 0 ? grown(line, border) : line;
}

}  // namespace engine
