#include "engine/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/text/FontCache.h"
#include "engine/text/TextLayout.h"

namespace engine {

namespace {

// Everything measure() and rasterize() share: the fonts, the lines and the box.
struct Layout {
    const Font* fill = nullptr;
    const Font* outline = nullptr;  // null without an outline
    int outlineWidth = 0;
    int lineHeight = 0;
    std::vector<TextLine> lines;
    int width = 0, height = 0;
};

const char* const kEllipsis = "\xE2\x80\xA6";

// The longest prefix of whole UTF-8 characters that, with an ellipsis, satisfies `fits`
// (found by halving: measuring is the expensive part).
template <class Fits>
std::string cutWithEllipsis(const std::string& text, Fits fits) {
    const auto boundary = [&](size_t at) {
        while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            --at;
        return at;
    };
    size_t good = 0, bad = text.size() + 1;
    while (bad - good > 1) {
        size_t middle = boundary(good + (bad - good) / 2);
        if (middle <= good) break;
        if (fits(text.substr(0, middle) + kEllipsis))
            good = middle;
        else
            bad = middle;
    }
    return text.substr(0, good) + kEllipsis;
}

// Text from outside (a server's popup text) can be of any length: it is cut to what a
// texture can hold, with an ellipsis where it was cut.
void boundToTexture(Layout& layout, int border) {
    const int maxSide = TextRasterizer::kMaxTextureSide;
    const int maxLines = std::max(1, (maxSide - border) / std::max(layout.lineHeight, 1));
    if (static_cast<int>(layout.lines.size()) > maxLines) {
        layout.lines.resize(static_cast<size_t>(maxLines));
        layout.lines.back().text += kEllipsis;
        layout.lines.back().width = TextLayout::width(*layout.fill, layout.lines.back().text);
    }
    for (TextLine& line : layout.lines) {
        if (line.width + border <= maxSide) continue;
        line.text = cutWithEllipsis(line.text, [&](const std::string& candidate) {
            return TextLayout::width(*layout.fill, candidate) + border <= maxSide;
        });
        line.width = TextLayout::width(*layout.fill, line.text);
    }
}

bool layOut(const std::string& whole, const TextStyle& style, Layout& layout) {
    if (whole.empty()) return false;
    // Laying out is linear in the text at best; no label shows more than this anyway.
    std::string utf8 = whole;
    if (utf8.size() > TextRasterizer::kMaxTextBytes) {
        size_t end = TextRasterizer::kMaxTextBytes;  // on a character's first byte
        while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        utf8 = utf8.substr(0, end) + kEllipsis;
    }
    int pixelSize = static_cast<int>(std::lround(style.fontSize));
    layout.fill = FontCache::font(style.fontPath, pixelSize);
    if (!layout.fill) return false;
    if (style.outline && style.outlineWidth > 0) {
        layout.outlineWidth = style.outlineWidth;
        layout.outline = FontCache::font(style.fontPath, pixelSize, style.outlineWidth);
        if (!layout.outline) return false;
    }
    int border = 2 * layout.outlineWidth;
    int wrapWidth = static_cast<int>(std::lround(style.wrapWidth));
    // The outline belongs to the line, so it has to fit into the wrap width too.
    int maxWidth = wrapWidth > 0 ? std::max(wrapWidth - border, 1) : 0;
    layout.lines = TextLayout::lines(*layout.fill, utf8, maxWidth);
    layout.lineHeight = style.lineHeight > 0 ? static_cast<int>(std::lround(style.lineHeight))
                                             : layout.fill->lineSkip();
    boundToTexture(layout, border);
    for (const TextLine& line : layout.lines)
        layout.width = std::max(layout.width, line.width);
    layout.width += border;
    layout.height = static_cast<int>(layout.lines.size()) * layout.lineHeight + border;
    return true;
}

// Straight-alpha "over": the glyph coverage in `colour` onto the image at (left, top), clipped.
void composite(Image& image, const GlyphCoverage& glyphs, int left, int top, Color4B colour) {
    if (glyphs.empty() || colour.a == 0) return;
    for (int y = std::max(0, -top); y < glyphs.height && top + y < image.height; ++y) {
        for (int x = std::max(0, -left); x < glyphs.width && left + x < image.width; ++x) {
            float source = float(glyphs.at(x, y)) / 255.0f * float(colour.a) / 255.0f;
            if (source <= 0) continue;
            uint8_t* pixel = image.pixel(left + x, top + y);
            float below = float(pixel[3]) / 255.0f * (1 - source);
            float alpha = source + below;
            const uint8_t channels[3] = {colour.r, colour.g, colour.b};
            for (int c = 0; c < 3; ++c) {
                float mixed = (float(channels[c]) * source + float(pixel[c]) * below) / alpha;
                pixel[c] = static_cast<uint8_t>(std::lround(std::min(mixed, 255.0f)));
            }
            pixel[3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    }
}

int lineLeft(const Layout& layout, const TextLine& line, TextHAlign align) {
    int lineWidth = line.width + 2 * layout.outlineWidth;
    switch (align) {
        case TextHAlign::Left:
            return 0;
        case TextHAlign::Center:
            return (layout.width - lineWidth) / 2;
        case TextHAlign::Right:
            return layout.width - lineWidth;
    }
    return 0;
}

void drawLine(Image& image, const Layout& layout, const TextLine& line, int top,
              const TextStyle& style) {
    int left = lineLeft(layout, line, style.align);
    GlyphCoverage fill = layout.fill->render(line.text);
    GlyphCoverage outline = layout.outline ? layout.outline->render(line.text) : GlyphCoverage{};
    if (style.shadow) {
        // The shadow has the text's whole shape; its offset is y up, the image's rows go down.
        const GlyphCoverage& shape = layout.outline ? outline : fill;
        int shapeInset = layout.outline ? 0 : layout.outlineWidth;
        composite(image, shape, left + shapeInset + int(std::lround(style.shadowOffset.x)),
                  top + shapeInset - int(std::lround(style.shadowOffset.y)), style.shadowColor);
    }
    if (layout.outline) composite(image, outline, left, top, style.outlineColor);
    composite(image, fill, left + layout.outlineWidth, top + layout.outlineWidth, style.color);
}

}  // namespace

Size TextRasterizer::measure(const std::string& utf8, const TextStyle& style) {
    Layout layout;
    if (!layOut(utf8, style, layout)) return {};
    return {float(layout.width), float(layout.height)};
}

Image TextRasterizer::rasterize(const std::string& utf8, const TextStyle& style) {
    Layout layout;
    if (!layOut(utf8, style, layout) || layout.width <= 0 || layout.height <= 0) return {};
    Image image;
    image.width = layout.width;
    image.height = layout.height;
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        drawLine(image, layout, layout.lines[i], static_cast<int>(i) * layout.lineHeight, style);
    }
    return image;
}

void TextRasterizer::clearFontCache() {
    FontCache::clear();
}

}  // namespace engine
