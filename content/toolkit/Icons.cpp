/*
 * Draws button symbols onto a Canvas, each centred on (cx, cy) and laid out in fractions of the
 * requested size, so one set of proportions serves every size. Outline widths are fixed in pixels
 * and do not grow with it. Filled parts come from the Canvas shape helpers, while open strokes are
 * drawn twice, a wide dark pass below a narrower coloured one. Parts are painted back to front, so
 * the order of calls inside an icon decides what stays visible.
 */
#include "content/toolkit/Icons.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

namespace content {

namespace {

// Stroking uses up the current path, so a caller that wants two passes has to build the path again
// for the second.
void strokePath(cairo_t* cr, Colour colour, double width) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A thick stroked line drawn twice: the dark outline under a coloured core.
void boldLine(Canvas& c, double x1, double y1, double x2, double y2, Colour fill, double width) {
    // The extra 6 pixels leave a dark rim 3 pixels wide on each side of the core, whatever the
    // width.
    c.line(x1, y1, x2, y2, palette::outline, width + 6);
    c.line(x1, y1, x2, y2, fill, width);
}

void boldArc(Canvas& c, double cx, double cy, double r, double a1, double a2, Colour fill,
             double width) {
    cairo_t* cr = c.cr();
    for (int pass = 0; pass < 2; ++pass) {
        // Clears any earlier current point, which cairo would otherwise join to the start of the
        // arc by a line.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, a1, a2);
        strokePath(cr, pass == 0 ? palette::outline : fill, pass == 0 ? width + 6 : width);
    }
}

}  // namespace

// The given fill colours only the walls; roof and door have fixed colours.
void Icons::house(Canvas& c, double cx, double cy, double size, Colour fill) {
    const double s = size / 2;
    c.polygon({{cx - s * 0.62, cy - s * 0.05},
               {cx - s * 0.62, cy + s * 0.72},
               {cx + s * 0.62, cy + s * 0.72},
               {cx + s * 0.62, cy - s * 0.05}},
              fill, palette::outline, 4);
    // The roof's base lies slightly below the top of the walls (0.02 against -0.05 of s), so it
    // hides their upper edge and must be drawn after them.
    c.polygon({{cx - s * 0.85, cy + s * 0.02}, {cx, cy - s * 0.8}, {cx + s * 0.85, cy + s * 0.02}},
              palette::red, palette::outline, 4);
    // The door ends at 0.28 + 0.44 = 0.72 of s, exactly on the bottom line of the walls.
    c.roundedRect(cx - s * 0.18, cy + s * 0.28, s * 0.36, s * 0.44, 4, palette::brown);
}

void Icons::speaker(Canvas& c, double cx, double cy, double size, Colour fill, bool muted) {
    const double s = size / 2;
    c.polygon({{cx - s * 0.75, cy - s * 0.25},
               {cx - s * 0.4, cy - s * 0.25},
               {cx + s * 0.05, cy - s * 0.65},
               {cx + s * 0.05, cy + s * 0.65},
               {cx - s * 0.4, cy + s * 0.25},
               {cx - s * 0.75, cy + s * 0.25}},
              fill, palette::outline, 4);
    if (muted) {
        // a big red cross beside the speaker: readable even on a small button
        boldLine(c, cx + s * 0.28, cy - s * 0.38, cx + s * 0.95, cy + s * 0.38, palette::red,
                 s * 0.26);
        boldLine(c, cx + s * 0.95, cy - s * 0.38, cx + s * 0.28, cy + s * 0.38, palette::red,
                 s * 0.26);
    } else {
        // Both sound waves are centred on the front edge of the speaker and span 45 degrees above
        // and below the horizontal, opening to the right.
        boldArc(c, cx + s * 0.05, cy, s * 0.42, -std::numbers::pi / 4, std::numbers::pi / 4, fill,
                s * 0.16);
        boldArc(c, cx + s * 0.05, cy, s * 0.76, -std::numbers::pi / 4, std::numbers::pi / 4, fill,
                s * 0.16);
    }
}

void Icons::cross(Canvas& c, double cx, double cy, double size, Colour fill) {
    // Here s is 0.3 of the size, not half of it, which leaves room for the thick round ends inside
    // the box.
    const double s = size * 0.3;
    boldLine(c, cx - s, cy - s, cx + s, cy + s, fill, size * 0.16);
    boldLine(c, cx + s, cy - s, cx - s, cy + s, fill, size * 0.16);
}

void Icons::pause(Canvas& c, double cx, double cy, double size, Colour fill) {
    const double w = size * 0.2, h = size * 0.6;
    // At size 100 the bars cover -26 to -6 and 6 to 26 around cx, so the gap of 12 is centred.
    c.roundedRect(cx - size * 0.26, cy - h / 2, w, h, w / 3, fill);
    c.roundedRect(cx + size * 0.06, cy - h / 2, w, h, w / 3, fill);
}

void Icons::play(Canvas& c, double cx, double cy, double size, Colour fill) {
    const double s = size / 2;
    // The tip reaches further from cx than the back edge, 0.6 against 0.4 of s. This brings the
    // triangle's centre of area close to cx, at about -0.07 of s.
    c.polygon({{cx - s * 0.4, cy - s * 0.6}, {cx + s * 0.6, cy}, {cx - s * 0.4, cy + s * 0.6}},
              fill, palette::outline, 4);
}

void Icons::tick(Canvas& c, double cx, double cy, double size, Colour fill) {
    const double s = size / 2;
    cairo_t* cr = c.cr();
    // Both arms form a single path in each pass, so the corner gets one round join. Two separate
    // bold lines would lay the outline of the second across the first.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - s * 0.6, cy);
        cairo_line_to(cr, cx - s * 0.15, cy + s * 0.45);
        cairo_line_to(cr, cx + s * 0.65, cy - s * 0.5);
        strokePath(cr, pass == 0 ? palette::outline : fill, pass == 0 ? s * 0.3 + 6 : s * 0.3);
    }
}

void Icons::wifi(Canvas& c, double cx, double cy, double size, Colour fill) {
    const double s = size / 2;
    const double baseY = cy + s * 0.5;
    for (int i = 1; i <= 3; ++i) {
        // The radii are 0.32, 0.64 and 0.96 of s around the dot. Negative angles point up, so each
        // arc runs from about -140 to -40 degrees over the top.
        boldArc(c, cx, baseY, s * 0.32 * i, -std::numbers::pi * 0.78, -std::numbers::pi * 0.22,
                fill, s * 0.13);
    }
    c.circle(cx, baseY, s * 0.1, fill);
}

void Icons::wrench(Canvas& c, double cx, double cy, double size, Colour fill) {
    const double s = size / 2;
    boldLine(c, cx - s * 0.55, cy + s * 0.55, cx + s * 0.25, cy - s * 0.25, fill, s * 0.26);
    c.circle(cx + s * 0.38, cy - s * 0.38, s * 0.3, fill);
    // The notch in the head is painted in cream, not cut out, so it keeps that colour on any
    // background. It is shifted up and right to reach the rim of the head.
    c.circle(cx + s * 0.5, cy - s * 0.5, s * 0.14, palette::cream, palette::outline, 3);
}

void Icons::shield(Canvas& c, double cx, double cy, double size, Colour fill) {
    const double s = size / 2;
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - s * 0.85);
    // The outline runs from the top middle down the right side to the point and back up the left.
    // The left curves mirror the right ones about cx, so a change to one side needs the same
    // change on the other.
    cairo_curve_to(cr, cx + s * 0.4, cy - s * 0.62, cx + s * 0.7, cy - s * 0.65, cx + s * 0.75,
                   cy - s * 0.6);
    cairo_curve_to(cr, cx + s * 0.78, cy + s * 0.1, cx + s * 0.45, cy + s * 0.6, cx, cy + s * 0.88);
    cairo_curve_to(cr, cx - s * 0.45, cy + s * 0.6, cx - s * 0.78, cy + s * 0.1, cx - s * 0.75,
                   cy - s * 0.6);
    cairo_curve_to(cr, cx - s * 0.7, cy - s * 0.65, cx - s * 0.4, cy - s * 0.62, cx, cy - s * 0.85);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
    cairo_fill_preserve(cr);
    strokePath(cr, palette::outline, 4);
    // a padlock on the shield: the data is kept safe
    c.roundedRect(cx - s * 0.3, cy - s * 0.05, s * 0.6, s * 0.45, 5, palette::yellow);
    // The angles from 180 to 360 degrees trace the upper half circle, which forms the shackle with
    // its ends at the top edge of the lock's body.
    boldArc(c, cx, cy - s * 0.07, s * 0.2, std::numbers::pi, 2 * std::numbers::pi, palette::yellow,
            s * 0.08);
    c.circle(cx, cy + s * 0.16, s * 0.07, palette::outline, palette::outline, 0);
}

void Icons::gear(Canvas& c, double cx, double cy, double size, Colour fill) {
    const double s = size / 2;
    std::vector<Point> teeth;
    for (int i = 0; i < 32; ++i) {
        const double angle = i * 2 * std::numbers::pi / 32;
        // Corners come in pairs, two on the outer radius and then two on the inner, so 32 corners
        // make 8 flat-topped teeth. The corner count must stay a multiple of 4 for the pattern to
        // close evenly.
        const double r = (i / 2) % 2 == 0 ? s * 0.95 : s * 0.72;
        teeth.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    c.polygon(teeth, fill);
    c.circle(cx, cy, s * 0.3, palette::cream);
}

}  // namespace content
