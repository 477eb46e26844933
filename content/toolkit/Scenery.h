#pragma once

#include "content/toolkit/Canvas.h"

namespace content {

// Scenery several games' pictures share, each drawn centred on (cx, cy) within a box of about
// `size` pixels with outlines `width` wide, so every game keeps its own line weight.
class Scenery {
  public:
    static void sun(Canvas& c, double cx, double cy, double size, Colour main, double width);
    // A six-petalled flower on a stem with one leaf; (cx, cy) is the top of the stem.
    static void flower(Canvas& c, double cx, double cy, double size, Colour petals, Colour centre,
                       double width, double stemWidth);
};

}  // namespace content
