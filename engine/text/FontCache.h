#pragma once
// Open TTF fonts by (file, pixel size, outline width), kept until clear(). A file that cannot
// be opened is logged once and gives null from then on.

#include <SDL_ttf.h>

#include <string>

namespace engine {

class FontCache {
  public:
    static TTF_Font* font(const std::string& path, int pixelSize, int outlineWidth = 0);
    static void clear();
};

}  // namespace engine
