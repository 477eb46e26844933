#pragma once
// Breaks text into lines: at every '\n', and, with a maximum width, between words (at spaces)
// or, for a word wider than the line, between characters.

#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace engine {

struct TextLine {
    std::string text;
    int width = 0;  // pixels, without outline
};

class TextLayout {
  public:
    // maxWidth 0: no wrapping. A line always keeps at least one character.
    static std::vector<TextLine> lines(TTF_Font* font, const std::string& utf8, int maxWidth);
    static int width(TTF_Font* font, const std::string& utf8);

  private:
    static void wrap(TTF_Font* font, const std::string& paragraph, int maxWidth,
                     std::vector<TextLine>& out);
};

}  // namespace engine
