#pragma once
// A TTF font at one pixel size, optionally with an outline of some pixels around each glyph:
// what laying out and rasterizing text need of a font. SdlFont.cpp implements it with
// SDL2_ttf on the desktop, StbFont.cpp with stb_truetype in the browser.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// How much of each pixel the text covers (0..255), rows from the top.
struct GlyphCoverage {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t at(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};

class Font {
  public:
    // Null with the reason in `error` when the file cannot be read as a font.
    static std::unique_ptr<Font> open(const std::string& path, int pixelSize, int outlineWidth,
                                      std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int width(const std::string& utf8) const;  // advance of the line in pixels, outline not counted
    int lineSkip() const;                      // the font's own distance between baselines
    // The line's coverage; with an outline the picture is 2 x outline wider and taller.
    GlyphCoverage render(const std::string& utf8) const;

    struct Face;  // the platform's font object
    explicit Font(std::unique_ptr<Face> face);

  private:
    std::unique_ptr<Face> face_;
};

}  // namespace engine
