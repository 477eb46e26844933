#pragma once

#include <string>
#include <vector>

#include "content/toolkit/ThemeArt.h"

namespace content {

// The look of one stage of the card game: its letter, its colours and its six card faces,
// drawn with the same picture set as the jigsaw themes.
class CardDesign {
  public:
    struct Face {
        ThemeArt::Kind kind;
        Colour main, accent;
    };

    std::string letter;    // "a" .. "d"
    Colour back, pattern;  // card back and the little shapes on it
    Colour sky, skyLow, ground;
    int emblem = 0;  // index into faces of the picture on the stage's reward
    std::vector<Face> faces;

    static const std::vector<CardDesign>& all();  // the four stages, "a" to "d"
};

}  // namespace content
