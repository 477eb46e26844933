#pragma once

#include <vector>

#include "content/toolkit/Canvas.h"

namespace content {

// The small steps the hand-drawn pictures repeat around their custom paths: picking a colour,
// filling and outlining the current path in the house style, blobs of circles and dot eyes.
class Pen {
  public:
    static void setColour(cairo_t* cr, Colour colour);
    // Fills the current path and outlines it with round joins and caps; the path is used up.
    static void fillStroke(cairo_t* cr, Colour fill, double width,
                           Colour outline = palette::outline);
    // Overlapping circles under one outline round their union: outlines first, fills on top.
    static void blob(Canvas& c, const std::vector<Point>& centres, const std::vector<double>& radii,
                     Colour fill, double width, Colour outline = palette::outline);
    // Two round eyes `gap` either side of (cx, cy), each with a white sparkle of `shine` times
    // its radius, for faces too small or too odd for Canvas::smile.
    static void dotEyes(Canvas& c, double cx, double cy, double gap, double r, double shine = 0.38,
                        Colour ink = palette::outline);
};

}  // namespace content
