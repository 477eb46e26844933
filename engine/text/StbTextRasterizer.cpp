// Text in the browser build: stb_truetype behind the engine's text rasterizer.

#include "engine/text/TextRasterizer.h"

namespace engine {

Size TextRasterizer::measure(const std::string&, const TextStyle&) {
    return {};
}

Image TextRasterizer::rasterize(const std::string&, const TextStyle&) {
    return {};
}

void TextRasterizer::clearFontCache() {}

}  // namespace engine
