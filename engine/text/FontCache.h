#pragma once
// Open TTF fonts by (file, pixel size, outline width), kept until clear(). A file that cannot
// be opened is logged once and gives null from then on.

#include <string>

#include "engine/text/Font.h"

namespace engine {

class FontCache {
  public:
    static const Font* font(const std::string& path, int pixelSize, int outlineWidth = 0);
    static void clear();
};

}  // namespace engine
