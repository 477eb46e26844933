/*
 * Implements Font on SDL2_ttf: open() initializes the library if needed and wraps a TTF_Font in a
 * Face, which measuring and rendering then use. The Font owns the Face, whose destructor closes
 * the SDL font. Text that is empty or that the library fails on gives width 0 or an empty
 * coverage.
 */
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

#include "engine/text/Font.h"

namespace engine {

struct Font::Face {
    TTF_Font* font = nullptr;
    ~Face() { TTF_CloseFont(font); }
};

namespace {
bool ensureTtf() {
    // The first call's result is kept, so a failed TTF_Init is not tried again.
    static bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    return ready;
}

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFreer>;
}  // namespace

std::unique_ptr<Font> Font::open(const std::string& path, int pixelSize, int outlineWidth,
                                 std::string& error) {
    if (!ensureTtf()) {
        error = std::string("TTF_Init failed: ") + TTF_GetError();
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        error = TTF_GetError();
        return nullptr;
    }
    if (outlineWidth > 0) TTF_SetFontOutline(font, outlineWidth);
    auto face = std::make_unique<Face>();
    face->font = font;
    return std::make_unique<Font>(std::move(face));
}

Font::Font(std::unique_ptr<Face> face) : face_(std::move(face)) {}
// Defined here, where Face is a complete type, because unique_ptr needs that to delete it.
Font::~Font() = default;

int Font::width(const std::string& utf8) const {
    int w = 0, h = 0;
    if (utf8.empty() || TTF_SizeUTF8(face_->font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

int Font::lineSkip() const {
    return TTF_FontLineSkip(face_->font);
}

// White glyphs with the coverage in alpha, read from 32-bit ARGB.
GlyphCoverage Font::render(const std::string& utf8) const {
    if (utf8.empty()) return {};
    Surface rendered(
        TTF_RenderUTF8_Blended(face_->font, utf8.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!rendered) return {};
    // A known format puts alpha in the top 8 bits of each pixel: 0x80FFFFFF shifted right by 24
    // gives 128.
    Surface argb(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return {};
    GlyphCoverage coverage;
    coverage.width = argb->w;
    coverage.height = argb->h;
    coverage.alpha.resize(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, which counts bytes and may exceed width x 4 through padding.
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                      static_cast<size_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            coverage.alpha[static_cast<size_t>(y) * argb->w + x] = uint8_t(row[x] >> 24);
    }
    return coverage;
}

}  // namespace engine
