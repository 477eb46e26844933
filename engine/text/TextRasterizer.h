#pragma once
// Measures and rasterizes text with TTF fonts (see Font.h) on the CPU; no GL context needed.
// Labels measure with it for layout and draw the rasterized image as a texture.

#include <string>

#include "engine/assets/Image.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

enum class TextHAlign { Left, Center, Right };

struct TextStyle {
    std::string fontPath;  // full path of the TTF file
    float fontSize = 20;
    Color4B color{255, 255, 255, 255};
    TextHAlign align = TextHAlign::Left;
    float wrapWidth = 0;   // 0: no wrapping, lines break only at '\n'
    float lineHeight = 0;  // 0: the font's own line height
    bool outline = false;
    Color4B outlineColor{0, 0, 0, 255};
    int outlineWidth = 0;
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 255};
    Vec2 shadowOffset;  // y up
};

class TextRasterizer {
  public:
    // Longer texts are cut with an ellipsis: at this many bytes, and where the lines would
    // make a picture wider or taller than a texture may be.
    static constexpr size_t kMaxTextBytes = 16 * 1024;
    static constexpr int kMaxTextureSide = 4096;

    // Content size of the text in points (outline included, shadow not). The width is the
    // widest line's, which with a wrap width is at most wrapWidth; the height is the number of
    // lines times the line height.
    static Size measure(const std::string& utf8, const TextStyle& style);
    // Straight-alpha pixels of the text, the size measure() gives (shadow drawn inside it).
    static Image rasterize(const std::string& utf8, const TextStyle& style);
    // Frees the open fonts (shut-down, tests).
    static void clearFontCache();
};

}  // namespace engine
