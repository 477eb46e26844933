/*
 * Builds reusable interface pieces, each on a new Canvas that is returned by value. Every piece is
 * painted back to front, so the order of the calls decides what stays visible. Simple shapes go
 * through Canvas methods, while clipping, dashes and gradients use its cairo context directly.
 */
#include "content/toolkit/Widgets.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

namespace content {

Canvas Widgets::roundButton(int diameter, Colour colour) {
    Canvas c(diameter, diameter);
    const double r = diameter / 2.0;
    // The darker disc sits lower than the face so that a rim shows beneath it: at diameter 100 it
    // reaches y = 98, the face only 94.
    c.circle(r, r + 2, r - 4, colour.darker(0.3), palette::outline, 0);  // a little depth below
    c.circle(r, r - 1, r - 5, colour, palette::outline, 5);
    c.ellipse(r - r * 0.3, r - r * 0.45, r * 0.28, r * 0.14, palette::white.withAlpha(0.45),
              palette::outline, 0);
    return c;
}

Canvas Widgets::pillButton(int width, int height, Colour colour, const std::string& text,
                           double textSize) {
    Canvas c(width, height);
    const double r = height / 2.0 - 3;
    c.roundedRect(3, 7, width - 6, height - 10, r, colour.darker(0.3), palette::outline, 0);
    c.roundedRect(3, 3, width - 6, height - 10, r, colour, palette::outline, 5);
    c.roundedRect(height * 0.35, 9, width - height * 0.7, (height - 16) * 0.3, 6,
                  palette::white.withAlpha(0.35), palette::outline, 0);
    if (!text.empty()) {
        // A textSize of zero or less selects 45% of the height, and the width limit leaves half
        // the height free at each rounded end. A 200 by 80 button asks for size 36 within 120
        // pixels.
        const double size =
            c.fitTextSize(text, width - height, textSize > 0 ? textSize : height * 0.45);
        c.text(text, width / 2.0, height / 2.0 - 2, size, palette::white, Font::Round,
               palette::outline, 3);
    }
    return c;
}

Canvas Widgets::panel(int width, int height, Colour header, int headerHeight, double radius) {
    Canvas c(width, height);
    c.roundedRect(4, 8, width - 8, height - 10, radius, palette::outline.withAlpha(0.35),
                  palette::outline, 0);
    c.roundedRect(4, 4, width - 8, height - 10, radius, palette::cream, palette::outline, 6);
    if (headerHeight > 0) {
        cairo_t* cr = c.cr();
        cairo_save(cr);
        // Clipping to the top strip lets the whole panel shape be repainted in the header colour,
        // so the header follows the same rounded corners. The clip has to be lifted before the
        // divider, or it would cut off the line's lower half.
        cairo_rectangle(cr, 0, 0, width, headerHeight);
        cairo_clip(cr);
        c.roundedRect(4, 4, width - 8, height - 10, radius, header, palette::outline, 6);
        cairo_restore(cr);
        c.line(7, headerHeight, width - 7, headerHeight, palette::outline, 5);
    }
    // dotted stitching inside the border: a soft, toy-like edge
    cairo_t* cr = c.cr();
    cairo_save(cr);
    const double inset = 14;
    // The stitching's corners shrink with the inset but never below 4: radius 36 gives 26, and
    // radius 10 gives 4.
    const double r = std::max(4.0, radius - inset + 4);
    // Without a new sub-path, a leftover current point would be joined to the first arc by a stray
    // line. The straight sides come from cairo_arc linking each arc to the previous one.
    cairo_new_sub_path(cr);
    cairo_arc(cr, width - inset - r, inset + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, width - inset - r, height - 6 - inset - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, inset + r, height - 6 - inset - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, inset + r, inset + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
    const double dash[] = {8, 8};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgba(cr, 0.85, 0.7, 0.5, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
    return c;
}

Canvas Widgets::rays(int size, Colour colour, int count) {
    Canvas c(size, size);
    const double r = size / 2.0;
    cairo_t* cr = c.cr();
    cairo_pattern_t* pattern = cairo_pattern_create_radial(r, r, 0, r, r, r);
    cairo_pattern_add_color_stop_rgba(pattern, 0, colour.r, colour.g, colour.b, 0.95);
    cairo_pattern_add_color_stop_rgba(pattern, 0.6, colour.r, colour.g, colour.b, 0.5);
    cairo_pattern_add_color_stop_rgba(pattern, 1, colour.r, colour.g, colour.b, 0);
    for (int i = 0; i < count; ++i) {
        // Each ray spans 44% of its slot, leaving gaps between neighbours: with 12 rays a slot is
        // 30 degrees and a ray 13.2.
        const double a1 = (i - 0.22) * 2 * std::numbers::pi / count,
                     a2 = (i + 0.22) * 2 * std::numbers::pi / count;
        cairo_move_to(cr, r, r);
        cairo_line_to(cr, r + r * std::cos(a1), r + r * std::sin(a1));
        cairo_line_to(cr, r + r * std::cos(a2), r + r * std::sin(a2));
        cairo_close_path(cr);
    }
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only the local one.
    cairo_pattern_destroy(pattern);
    c.radialGlow(r, r, r * 0.45, palette::white.withAlpha(0.9), colour.withAlpha(0));
    return c;
}

Canvas Widgets::sparkle(int size, Colour colour) {
    Canvas c(size, size);
    const double r = size / 2.0;
    c.radialGlow(r, r, r, colour.withAlpha(0.55), colour.withAlpha(0));
    // At size 100 the star's radii are 45 and 11, and the white disc of radius 9 covers its
    // middle.
    c.star(r, r, r * 0.9, r * 0.22, 4, palette::white, colour, 0);
    c.circle(r, r, r * 0.18, palette::white, palette::outline, 0);
    return c;
}

}  // namespace content
