#pragma once

#include <vector>

#include "content/toolkit/Canvas.h"

namespace content {

// The small cairo steps the hand-drawn pictures repeat around their custom paths: picking a
// colour, filling and outlining the current path in the house style, and blobs of circles.
class Pen {
  public:
    static void setColour(cairo_t* cr, Colour colour);
    // Fills the current path and outlines it with round joins and caps; the path is used up.
    static void fillStroke(cairo_t* cr, Colour fill, double width,
                           Colour outline = palette::outline);
    // Overlapping circles under one outline round their union: outlines first, fills on top.
    static void blob(Canvas& c, const std::vector<Point>& centres, const std::vector<double>& radii,
                     Colour fill, double width, Colour outline = palette::outline);
};

}  // namespace content
