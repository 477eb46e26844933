/*
 * Traces a sampled sine edge closed along the bottom, then fills and outlines it as one path.
 */
#include "content/toolkit/WavyBand.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "content/toolkit/Pen.h"

namespace content {

void WavyBand::draw(Canvas& c, Colour fill, Colour outline, double outlineWidth) const {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, left, bottom);
    // The last sample lands on right only if right - left is a multiple of step, which must be
    // positive.
    for (int x = left; x <= right; x += step)
        cairo_line_to(
            cr, x, baseY - amplitude * std::sin(x * 2 * std::numbers::pi / period * waves + phase));
    cairo_line_to(cr, right, bottom);
    cairo_close_path(cr);
    Pen::setColour(cr, fill);
    cairo_fill_preserve(cr);
    Pen::setColour(cr, outline);
    cairo_set_line_width(cr, outlineWidth);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace content
