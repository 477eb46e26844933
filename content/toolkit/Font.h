#pragma once

namespace content {

// The faces the generator draws text with. Round and Gothic carry Hangul.
enum class Font {
    Round,   // NanumSquareRound Bold: the friendly title and button face
    Gothic,  // NanumGothic Bold: body text, Korean and English
    Sans,    // DejaVu Sans Bold: digits and symbols
};

const char* fontPath(Font font);  // the TTF file of a face

}  // namespace content
