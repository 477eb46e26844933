#pragma once

#include "content/toolkit/SheetBuilder.h"

namespace content {

// The frames of the sketch book's sheet "data_item": the palette bar, the 13 pens in the
// game's pen colours, the undo, redo, clear and save buttons, the crayon dab and the eraser's soft dab.
class SketchSheet {
  public:
    static constexpr int kPenCount = 13;
    static constexpr int kPenWidth = 44, kPenHeight = 112;
    static constexpr int kBarWidth = 1024, kBarHeight = 92;
    static constexpr int kButtonSize = 76;
    static constexpr int kDabSize = 64;

    static void addFrames(SheetBuilder& sheet);
    static Colour penColour(int pen);  // the game's pen colours; pen 0 is the eraser
};

}  // namespace content
