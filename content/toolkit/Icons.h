#pragma once

#include "content/toolkit/Canvas.h"

namespace content {

// Simple pictograms in the house style, drawn into a canvas centred at (cx, cy) within a box of
// the given size. Fill colour is the caller's; the outline is the house outline.
class Icons {
  public:
    static void house(Canvas& c, double cx, double cy, double size, Colour fill);
    static void speaker(Canvas& c, double cx, double cy, double size, Colour fill, bool muted);
    static void cross(Canvas& c, double cx, double cy, double size, Colour fill);
    static void pause(Canvas& c, double cx, double cy, double size, Colour fill);
    static void play(Canvas& c, double cx, double cy, double size, Colour fill);
    static void tick(Canvas& c, double cx, double cy, double size, Colour fill);
    static void wifi(Canvas& c, double cx, double cy, double size, Colour fill);
    static void wrench(Canvas& c, double cx, double cy, double size, Colour fill);
    static void shield(Canvas& c, double cx, double cy, double size, Colour fill);
    static void gear(Canvas& c, double cx, double cy, double size, Colour fill);
};

}  // namespace content
