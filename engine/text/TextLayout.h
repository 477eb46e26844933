#pragma once
// Breaks text into lines: at every '\n', and, with a maximum width, between words (at spaces)
// or, for a word wider than the line, between characters.

#include <string>
#include <vector>

#include "engine/text/Font.h"

namespace engine {

struct TextLine {
    std::string text;
    int width = 0;  // pixels, without outline
};

class TextLayout {
  public:
    // maxWidth 0: no wrapping. A line always keeps at least one character.
    static std::vector<TextLine> lines(const Font& font, const std::string& utf8, int maxWidth);
    static int width(const Font& font, const std::string& utf8);

  private:
    static void wrap(const Font& font, const std::string& paragraph, int maxWidth,
                     std::vector<TextLine>& out);
};

}  // namespace engine
