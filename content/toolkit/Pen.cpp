/*
 * Works in two ways: setColour and fillStroke act on a cairo context whose path the caller has
 * already built, while blob and dotEyes place circles through Canvas.
 */
#include "content/toolkit/Pen.h"

#include <cairo.h>

namespace content {

void Pen::setColour(cairo_t* cr, Colour colour) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
}

void Pen::fillStroke(cairo_t* cr, Colour fill, double width, Colour outline) {
    setColour(cr, fill);
    // Plain cairo_fill would clear the path and leave nothing for the stroke below.
    cairo_fill_preserve(cr);
    setColour(cr, outline);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void Pen::blob(Canvas& c, const std::vector<Point>& centres, const std::vector<double>& radii,
               Colour fill, double width, Colour outline) {
    // With radius 10 and width 4 the outline discs have radius 12 and the fills 8, so a rim 4 wide
    // shows. radii needs an entry for each centre.
    for (size_t i = 0; i < centres.size(); ++i)
        c.circle(centres[i].x, centres[i].y, radii[i] + width / 2, outline, outline, 0);
    for (size_t i = 0; i < centres.size(); ++i)
        c.circle(centres[i].x, centres[i].y, radii[i] - width / 2, fill, outline, 0);
}

void Pen::dotEyes(Canvas& c, double cx, double cy, double gap, double r, double shine, Colour ink) {
    for (double side : {-1.0, 1.0}) {
        c.circle(cx + side * gap, cy, r, ink, ink, 0);
        // The offset is the same in both eyes, not mirrored by side.
        c.circle(cx + side * gap + r * 0.3, cy - r * 0.35, r * shine, palette::white, ink, 0);
    }
}

}  // namespace content
