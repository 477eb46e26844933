/*
 * Paints one picture of a given kind, centre, size and main colour by looking up a small painter
 * function in a table indexed by the kind. The painters share one signature and build their
 * picture from back to front, so the order of the calls decides what hides what. Positions are
 * fractions of the size s around the centre, with y growing downwards, while outlines come from
 * lineFor and a few corner radii are fixed. The painters share nothing but the canvas and its
 * cairo context, whose state HiddenArt::draw saves and restores around each picture.
 */
#include "content/hidden/HiddenArt.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/toolkit/Pen.h"
#include "content/toolkit/Scenery.h"

namespace content {

namespace {

using Kind = HiddenArt::Kind;
const Colour kLine = palette::outline;

// Outline width for a picture of size s, with a floor that keeps small pictures readable. The
// floor holds up to a size of about 71: s = 60 would give 2.1 and gets 2.5, while s = 200 gives 7.
double lineFor(double s) {
    return std::max(2.5, s * 0.035);
}

// Strokes the current path and uses it up, so a caller that needs the same line again must trace
// it again. Colour, width and round ends stay set in the context afterwards.
void stroke(cairo_t* cr, Colour colour, double width) {
    Pen::setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A thick coloured line along the path `trace` draws, with the dark outline round it.
template <class Trace>
void outlinedStroke(cairo_t* cr, const Trace& trace, Colour colour, double width, double outline) {
    // The path is traced in both passes because stroking clears it. The dark pass is wider by the
    // outline on both sides: a handle 9 wide with an outline of 3.5 is first drawn 16 wide, then 9
    // wide in colour. `trace` must only add to the path, not stroke it.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        trace();
        stroke(cr, pass == 0 ? kLine : colour, pass == 0 ? width + outline * 2 : width);
    }
}

// With y pointing down, the angles from 36 to 144 degrees pass through the lowest point of the
// circle, so the corners of the mouth turn up. The new path matters because cairo_arc would
// otherwise draw a line from an earlier current point.
void smileArc(Canvas& c, double cx, double cy, double r, double width) {
    cairo_new_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r, std::numbers::pi * 0.2, std::numbers::pi * 0.8);
    stroke(c.cr(), kLine, width);
}

// --- things to find ---

void apple(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    c.line(x, y - s * 0.28, x + s * 0.05, y - s * 0.44, kLine, w * 1.6);
    // Two upper circles and one lower circle form the fruit. The upper two leave a dip between
    // them: with s = 100 their tops are 22 above the centre, but in the middle the shape reaches
    // only about 17.
    Pen::blob(c, {{x - s * 0.15, y + s * 0.05}, {x + s * 0.15, y + s * 0.05}, {x, y + s * 0.14}},
              {s * 0.27, s * 0.27, s * 0.28}, m, w);
    c.ellipse(x + s * 0.17, y - s * 0.34, s * 0.14, s * 0.07, palette::green, kLine, w * 0.8);
    c.ellipse(x - s * 0.17, y - s * 0.05, s * 0.06, s * 0.1, palette::white.withAlpha(0.7), kLine,
              0);
}

void ball(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s), r = s * 0.42;
    c.circle(x, y, r, palette::white, kLine, w);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Clips to the inner edge of the outline so that the patches cannot paint over it. With s =
    // 100 the ball's radius is 42 and the clip's 40.25, while the upper and lower patches would
    // reach nearly 59 from the centre. The restore below lifts the clip again.
    cairo_arc(cr, x, y, r - w / 2, 0, 2 * std::numbers::pi);
    cairo_clip(cr);
    c.roundedRect(x - r, y - r * 0.28, r * 2, r * 0.56, 0, m, kLine, w * 0.8);
    c.circle(x, y - r * 0.95, r * 0.45, m, kLine, w * 0.8);
    c.circle(x, y + r * 0.95, r * 0.45, m, kLine, w * 0.8);
    cairo_restore(cr);
    c.ellipse(x - r * 0.45, y - r * 0.5, r * 0.16, r * 0.1, palette::white.withAlpha(0.8), kLine,
              0);
}

void teddy(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    c.ellipse(x, y + s * 0.2, s * 0.25, s * 0.24, m, kLine, w);
    c.ellipse(x, y + s * 0.24, s * 0.13, s * 0.13, m.lighter(0.4), kLine, 0);
    // The loop mirrors foot, arm and ear. It runs after the body, so the limbs lie on top of it,
    // and before the head, which then covers the lower edge of the ears.
    for (double side : {-1.0, 1.0}) {
        c.circle(x + side * s * 0.24, y + s * 0.38, s * 0.09, m, kLine, w);
        c.circle(x + side * s * 0.26, y + s * 0.1, s * 0.08, m, kLine, w);
        c.circle(x + side * s * 0.2, y - s * 0.36, s * 0.09, m, kLine, w);
        c.circle(x + side * s * 0.2, y - s * 0.36, s * 0.045, m.lighter(0.4), kLine, 0);
    }
    c.circle(x, y - s * 0.17, s * 0.22, m, kLine, w);
    c.ellipse(x, y - s * 0.09, s * 0.09, s * 0.07, m.lighter(0.45), kLine, w * 0.6);
    c.circle(x, y - s * 0.11, s * 0.03, kLine, kLine, 0);
    Pen::dotEyes(c, x, y - s * 0.22, s * 0.08, s * 0.03);
}

void duck(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x - s * 0.42, y);
    // The first curve is the belly and the second returns along the back. A curve does not reach
    // its control points: these lie 0.35 s and 0.38 s down, but the belly is only about 0.27 s
    // deep.
    cairo_curve_to(cr, x - s * 0.4, y + s * 0.35, x + s * 0.35, y + s * 0.38, x + s * 0.38, y);
    cairo_curve_to(cr, x + s * 0.2, y + s * 0.05, x - s * 0.2, y - s * 0.05, x - s * 0.42, y);
    cairo_close_path(cr);
    Pen::fillStroke(cr, m, w);
    c.ellipse(x - s * 0.02, y + s * 0.08, s * 0.16, s * 0.08, m.darker(0.1), kLine, w * 0.7);
    c.circle(x + s * 0.18, y - s * 0.17, s * 0.17, m, kLine, w);
    c.polygon(
        {{x + s * 0.3, y - s * 0.2}, {x + s * 0.46, y - s * 0.14}, {x + s * 0.3, y - s * 0.1}},
        palette::orange, kLine, w * 0.8);
    c.circle(x + s * 0.22, y - s * 0.22, s * 0.03, kLine, kLine, 0);
}

void fish(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    // The tail's tip at x + 0.2 s lies inside the body, which ends at x + 0.27 s and is painted
    // over it, so the two join without a gap. The fish looks to the left.
    c.polygon({{x + s * 0.2, y}, {x + s * 0.46, y - s * 0.2}, {x + s * 0.46, y + s * 0.2}},
              m.darker(0.1), kLine, w);
    c.ellipse(x - s * 0.05, y, s * 0.32, s * 0.22, m, kLine, w);
    c.polygon(
        {{x - s * 0.1, y - s * 0.2}, {x + s * 0.05, y - s * 0.32}, {x + s * 0.12, y - s * 0.17}},
        m.darker(0.1), kLine, w * 0.8);
    c.circle(x - s * 0.2, y - s * 0.04, s * 0.06, palette::white, kLine, w * 0.6);
    c.circle(x - s * 0.21, y - s * 0.04, s * 0.03, kLine, kLine, 0);
    smileArc(c, x - s * 0.26, y + s * 0.02, s * 0.06, w * 0.7);
}

void star(Canvas& c, double x, double y, double s, Colour m) {
    // The points reach 0.48 s from the centre, so the star nearly fills a square of side s.
    c.star(x, y, s * 0.48, s * 0.22, 5, m, kLine, lineFor(s));
    c.smile(x, y + s * 0.04, s * 0.2);
}

void key(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    // The shaft starts at x - 0.1 s and the ring, painted later, reaches to x - 0.04 s, so the
    // ring hides the shaft's end. The teeth likewise start 0.02 s inside the shaft.
    c.roundedRect(x - s * 0.1, y - s * 0.06, s * 0.52, s * 0.12, s * 0.04, m, kLine, w);
    c.roundedRect(x + s * 0.28, y + s * 0.04, s * 0.08, s * 0.14, 2, m, kLine, w * 0.8);
    c.roundedRect(x + s * 0.14, y + s * 0.04, s * 0.08, s * 0.1, 2, m, kLine, w * 0.8);
    c.circle(x - s * 0.24, y, s * 0.2, m, kLine, w);
    // The hole is a white disc and not a cut-out, so the background does not show through it.
    c.circle(x - s * 0.24, y, s * 0.08, palette::white, kLine, w * 0.8);
}

void cup(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    cairo_t* cr = c.cr();
    // The handle is a half circle on the right whose ends lie at x + 0.24 s. The body painted next
    // is wider than that at both heights and hides the rounded ends.
    outlinedStroke(
        cr,
        [&] {
            cairo_arc(cr, x + s * 0.24, y, s * 0.14, -std::numbers::pi / 2, std::numbers::pi / 2);
        },
        m, s * 0.09, w);
    c.polygon({{x - s * 0.3, y - s * 0.25},
               {x + s * 0.3, y - s * 0.25},
               {x + s * 0.24, y + s * 0.28},
               {x - s * 0.24, y + s * 0.28}},
              m, kLine, w);
    // Covers the straight top edge of the body with an oval in a darker shade, which reads as the
    // opening of the cup.
    c.ellipse(x, y - s * 0.25, s * 0.3, s * 0.07, m.darker(0.35), kLine, w);
    c.circle(x, y + s * 0.03, s * 0.08, palette::white, kLine, 0);
}

void umbrella(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - s * 0.1);
    cairo_line_to(cr, x, y + s * 0.34);
    cairo_arc_negative(cr, x - s * 0.08, y + s * 0.34, s * 0.08, 0, -std::numbers::pi);
    stroke(cr, kLine, w * 1.5);
    cairo_new_path(cr);
    // The upper half circle runs from the left edge over the top to the right edge. The four
    // curves below then lead back to the left, where the path closes.
    cairo_arc(cr, x, y - s * 0.06, s * 0.44, std::numbers::pi, 2 * std::numbers::pi);
    for (int i = 0; i < 4; ++i) {
        // Each scallop is 0.22 s wide, so four of them span the canopy's 0.88 s exactly. With s =
        // 100 they end at 22, 0, -22 and -44 from the centre; another count needs another width.
        const double x1 = x + s * 0.44 - (i + 1) * s * 0.22;
        cairo_curve_to(cr, x1 + s * 0.15, y - s * 0.16, x1 + s * 0.07, y - s * 0.16, x1,
                       y - s * 0.06);
    }
    cairo_close_path(cr);
    Pen::fillStroke(cr, m, w);
    c.line(x, y - s * 0.5, x, y - s * 0.44, kLine, w * 1.4);
}

void car(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    c.roundedRect(x - s * 0.22, y - s * 0.3, s * 0.42, s * 0.26, s * 0.1, m.lighter(0.15), kLine,
                  w);
    c.roundedRect(x - s * 0.14, y - s * 0.24, s * 0.26, s * 0.16, s * 0.05,
                  palette::sky.lighter(0.4), kLine, w * 0.8);
    // The body starts at y - 0.08 s and the cabin ends at y - 0.04 s, so the body covers the
    // cabin's lower edge. The wheels come last and lie over the body's bottom edge.
    c.roundedRect(x - s * 0.46, y - s * 0.08, s * 0.92, s * 0.24, s * 0.1, m, kLine, w);
    c.circle(x + s * 0.38, y - s * 0.0, s * 0.04, palette::yellow, kLine, w * 0.6);
    for (double side : {-1.0, 1.0}) {
        c.circle(x + side * s * 0.26, y + s * 0.17, s * 0.12, kLine, kLine, 0);
        c.circle(x + side * s * 0.26, y + s * 0.17, s * 0.05, palette::grey, kLine, 0);
    }
}

void boat(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    // The mast runs down to the deck line at y + 0.1 s, where the hull covers its foot. The sails
    // keep 0.03 s away on either side, so the mast stays visible between them.
    c.line(x, y - s * 0.46, x, y + s * 0.1, kLine, w * 1.4);
    c.polygon(
        {{x + s * 0.03, y - s * 0.44}, {x + s * 0.34, y + s * 0.04}, {x + s * 0.03, y + s * 0.04}},
        palette::white, kLine, w);
    c.polygon(
        {{x - s * 0.03, y - s * 0.3}, {x - s * 0.26, y + s * 0.04}, {x - s * 0.03, y + s * 0.04}},
        palette::yellow, kLine, w);
    c.polygon({{x - s * 0.46, y + s * 0.1},
               {x + s * 0.46, y + s * 0.1},
               {x + s * 0.32, y + s * 0.32},
               {x - s * 0.32, y + s * 0.32}},
              m, kLine, w);
    for (double dx : {-0.2, 0.0, 0.2})
        c.circle(x + s * dx, y + s * 0.2, s * 0.04, palette::white, kLine, w * 0.5);
}

void kite(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // The tail begins at y + 0.2 s, just inside the lower tip of the kite at 0.22 s, and is
    // painted first so that the kite hides its start.
    cairo_move_to(cr, x, y + s * 0.2);
    cairo_curve_to(cr, x - s * 0.15, y + s * 0.3, x + s * 0.15, y + s * 0.38, x - s * 0.05,
                   y + s * 0.5);
    stroke(cr, kLine, w * 0.8);
    // The bows have fixed places and are not derived from the tail's curve, so a change to the
    // curve means moving them by hand.
    for (double t : {0.3, 0.42})
        c.polygon({{x - s * 0.08, y + s * t},
                   {x, y + s * (t + 0.04)},
                   {x - s * 0.02, y + s * (t - 0.06)}},
                  palette::red, kLine, w * 0.5);
    c.polygon({{x, y - s * 0.46},
               {x + s * 0.28, y - s * 0.1},
               {x, y + s * 0.22},
               {x - s * 0.28, y - s * 0.1}},
              m, kLine, w);
    c.line(x, y - s * 0.46, x, y + s * 0.22, kLine, w * 0.6);
    c.line(x - s * 0.28, y - s * 0.1, x + s * 0.28, y - s * 0.1, kLine, w * 0.6);
}

void butterfly(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    for (double side : {-1.0, 1.0}) {
        // Wings come before the body because they stop short of the middle: the upper ones begin
        // 0.02 s and the lower ones 0.04 s from it. The body is 0.06 s wide on each side and
        // closes the gap.
        c.ellipse(x + side * s * 0.22, y - s * 0.14, s * 0.2, s * 0.2, m, kLine, w);
        c.ellipse(x + side * s * 0.18, y + s * 0.16, s * 0.14, s * 0.15, m.lighter(0.3), kLine, w);
        c.circle(x + side * s * 0.24, y - s * 0.14, s * 0.07, palette::yellow, kLine, w * 0.6);
    }
    c.ellipse(x, y + s * 0.02, s * 0.06, s * 0.3, kLine.lighter(0.2), kLine, w * 0.6);
    for (double side : {-1.0, 1.0}) {
        // The feelers start at y - 0.26 s, just under the body's top at -0.28 s, so they seem to
        // grow out of it.
        c.line(x, y - s * 0.26, x + side * s * 0.12, y - s * 0.44, kLine, w * 0.6);
        c.circle(x + side * s * 0.12, y - s * 0.44, s * 0.03, kLine, kLine, 0);
    }
}

void snail(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    c.roundedRect(x - s * 0.44, y + s * 0.12, s * 0.8, s * 0.16, s * 0.08,
                  palette::skin.darker(0.05), kLine, w);
    c.line(x - s * 0.34, y + s * 0.14, x - s * 0.4, y - s * 0.12, kLine, w * 0.8);
    c.line(x - s * 0.28, y + s * 0.14, x - s * 0.26, y - s * 0.12, kLine, w * 0.8);
    c.circle(x - s * 0.4, y - s * 0.14, s * 0.04, kLine, kLine, 0);
    c.circle(x - s * 0.26, y - s * 0.14, s * 0.04, kLine, kLine, 0);
    c.circle(x + s * 0.08, y - s * 0.04, s * 0.3, m, kLine, w);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // Traces the spiral as 40 short lines over 12 radians, a little under two turns. The distance
    // from the shell's centre is a shrinking factor times a growing one: 0.022 s at i = 0, about
    // 0.075 s at i = 21 and 0.032 s at i = 40. It therefore stays well inside the shell's radius
    // of 0.3 s.
    for (int i = 0; i <= 40; ++i) {
        const double a = i * 0.3, r = s * 0.22 * (1 - i / 46.0);
        const double px = x + s * 0.08 + std::cos(a) * r * (i / 40.0 + 0.1);
        const double py = y - s * 0.04 + std::sin(a) * r * (i / 40.0 + 0.1);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    stroke(cr, m.darker(0.35), w * 0.8);
}

void shell(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + s * 0.36);
    // The two curves mirror each other, from the bottom point up the left side to the top and down
    // the right, so a change to one needs the same change in the other.
    cairo_curve_to(cr, x - s * 0.6, y + s * 0.1, x - s * 0.4, y - s * 0.5, x, y - s * 0.4);
    cairo_curve_to(cr, x + s * 0.4, y - s * 0.5, x + s * 0.6, y + s * 0.1, x, y + s * 0.36);
    cairo_close_path(cr);
    Pen::fillStroke(cr, m, w);
    // The ribs fan out from one point near the bottom. At their upper ends the outline is about
    // 0.31 s from the middle, so the outer ribs at 0.24 s stay inside it.
    for (double dx : {-0.24, -0.12, 0.0, 0.12, 0.24})
        c.line(x, y + s * 0.32, x + s * dx, y - s * 0.3, m.darker(0.3), w * 0.7);
}

void starfish(Canvas& c, double x, double y, double s, Colour m) {
    c.star(x, y, s * 0.48, s * 0.2, 5, m, kLine, lineFor(s));
    for (int i = 0; i < 5; ++i) {
        // Starts straight up and goes on in steps of 72 degrees, one dot for each arm. The
        // distance of 0.28 s lies between the inner radius of 0.2 s and the outer one of 0.48 s,
        // which puts the dots on the arms if the star has a point at the top.
        const double a = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / 5;
        c.circle(x + std::cos(a) * s * 0.28, y + std::sin(a) * s * 0.28, s * 0.03, m.lighter(0.5),
                 kLine, 0);
    }
    Pen::dotEyes(c, x, y - s * 0.02, s * 0.07, s * 0.035);
}

void crab(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    // Legs, claws and eye stalks are mirrored by `side` and begin inside the oval of the body. The
    // body is painted after the loop and hides these inner ends, so it must stay behind the loop
    // in the code.
    for (double side : {-1.0, 1.0}) {
        for (double dy : {0.05, 0.15})
            c.line(x + side * s * 0.2, y + s * dy, x + side * s * 0.42, y + s * (dy + 0.12), kLine,
                   w * 1.4);
        c.line(x + side * s * 0.2, y - s * 0.05, x + side * s * 0.34, y - s * 0.22, kLine, w * 1.6);
        c.circle(x + side * s * 0.36, y - s * 0.28, s * 0.1, m, kLine, w);
        c.polygon({{x + side * s * 0.36, y - s * 0.3},
                   {x + side * s * 0.3, y - s * 0.42},
                   {x + side * s * 0.42, y - s * 0.4}},
                  m, kLine, w * 0.7);
        c.line(x + side * s * 0.08, y - s * 0.12, x + side * s * 0.1, y - s * 0.28, kLine, w);
        c.circle(x + side * s * 0.1, y - s * 0.3, s * 0.05, palette::white, kLine, w * 0.6);
        c.circle(x + side * s * 0.1, y - s * 0.3, s * 0.02, kLine, kLine, 0);
    }
    c.ellipse(x, y + s * 0.04, s * 0.28, s * 0.18, m, kLine, w);
    smileArc(c, x, y + s * 0.02, s * 0.08, w * 0.7);
}

void carrot(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    // The leaves reach down to y - 0.21 s and the root begins at y - 0.24 s, so the root covers
    // their lower ends.
    for (double dx : {-0.08, 0.0, 0.08})
        c.ellipse(x + s * dx, y - s * 0.34, s * 0.05, s * 0.13, palette::green, kLine, w * 0.7);
    c.polygon({{x - s * 0.15, y - s * 0.24}, {x + s * 0.15, y - s * 0.24}, {x, y + s * 0.48}}, m,
              kLine, w);
    // The root narrows downwards. At the second mark it is about 0.079 s wide on each side, so
    // that mark, starting at 0.08 s, begins right on the outline and looks like a groove.
    for (double dy : {-0.08, 0.1})
        c.line(x - s * 0.08, y + s * dy, x + s * 0.02, y + s * dy, kLine, w * 0.7);
}

void balloon(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + s * 0.2);
    // Control points on opposite sides give the string its S shape. It starts at y + 0.2 s, and
    // the balloon painted later reaches down to 0.22 s and hides that start.
    cairo_curve_to(cr, x - s * 0.06, y + s * 0.3, x + s * 0.06, y + s * 0.4, x, y + s * 0.5);
    stroke(cr, kLine, w * 0.7);
    c.polygon({{x - s * 0.05, y + s * 0.22}, {x, y + s * 0.15}, {x + s * 0.05, y + s * 0.22}}, m,
              kLine, w * 0.8);
    c.ellipse(x, y - s * 0.08, s * 0.26, s * 0.3, m, kLine, w);
    c.ellipse(x - s * 0.1, y - s * 0.2, s * 0.05, s * 0.09, palette::white.withAlpha(0.7), kLine,
              0);
}

void heart(Canvas& c, double x, double y, double s, Colour m) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + s * 0.4);
    // Goes from the lower point up the left lobe to the notch, then back along the mirrored right
    // lobe. The lobes rise to about y - 0.28 s and the notch lies at -0.18 s, which makes a dip of
    // 0.1 s.
    cairo_curve_to(cr, x - s * 0.6, y, x - s * 0.35, y - s * 0.5, x, y - s * 0.18);
    cairo_curve_to(cr, x + s * 0.35, y - s * 0.5, x + s * 0.6, y, x, y + s * 0.4);
    cairo_close_path(cr);
    Pen::fillStroke(cr, m, lineFor(s));
    c.smile(x, y - s * 0.02, s * 0.2);
}

void bell(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    // The clapper comes first: it spans y + 0.24 s to 0.4 s, and the bell, whose flat lower edge
    // is at 0.28 s, hides the top of it.
    c.circle(x, y + s * 0.32, s * 0.08, m.darker(0.2), kLine, w);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x - s * 0.4, y + s * 0.28);
    cairo_curve_to(cr, x - s * 0.25, y + s * 0.1, x - s * 0.3, y - s * 0.4, x, y - s * 0.4);
    cairo_curve_to(cr, x + s * 0.3, y - s * 0.4, x + s * 0.25, y + s * 0.1, x + s * 0.4,
                   y + s * 0.28);
    cairo_close_path(cr);
    Pen::fillStroke(cr, m, w);
    c.circle(x, y - s * 0.44, s * 0.06, m, kLine, w * 0.8);
    c.ellipse(x - s * 0.12, y - s * 0.16, s * 0.04, s * 0.1, palette::white.withAlpha(0.7), kLine,
              0);
    c.polygon({{x - s * 0.14, y - s * 0.44},
               {x, y - s * 0.5},
               {x + s * 0.14, y - s * 0.44},
               {x, y - s * 0.38}},
              palette::red, kLine, w * 0.7);
}

void clock(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    // Bells and feet reach a little under the clock's round case, which is painted after them.
    // With s = 100 the feet start about 37 from the centre and the case has a radius of 38.
    for (double side : {-1.0, 1.0}) {
        c.circle(x + side * s * 0.26, y - s * 0.34, s * 0.12, m, kLine, w);
        c.line(x + side * s * 0.22, y + s * 0.3, x + side * s * 0.32, y + s * 0.44, kLine, w * 1.4);
    }
    c.circle(x, y, s * 0.38, m, kLine, w);
    c.circle(x, y, s * 0.3, palette::white, kLine, w * 0.7);
    c.line(x, y, x, y - s * 0.2, kLine, w * 1.1);
    c.line(x, y, x + s * 0.14, y + s * 0.04, kLine, w * 1.1);
    for (int i = 0; i < 4; ++i) {
        // Quarter turns starting at the right: i = 0 marks three o'clock, and as y points down, i
        // = 1 marks six. The dots sit at 0.24 s, inside the white dial's radius of 0.3 s.
        const double a = i * std::numbers::pi / 2;
        c.circle(x + std::cos(a) * s * 0.24, y + std::sin(a) * s * 0.24, s * 0.025, kLine, kLine,
                 0);
    }
}

void cat(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    cairo_t* cr = c.cr();
    // Only adds the tail to the path; outlinedStroke calls it once for the outline and once for
    // the colour. It runs before the body so that the body lies over the tail's root.
    auto tail = [&] {
        cairo_move_to(cr, x + s * 0.2, y + s * 0.36);
        cairo_curve_to(cr, x + s * 0.55, y + s * 0.3, x + s * 0.5, y - s * 0.1, x + s * 0.38,
                       y - s * 0.05);
    };
    outlinedStroke(cr, tail, m, s * 0.1, w);
    c.ellipse(x + s * 0.04, y + s * 0.2, s * 0.26, s * 0.2, m, kLine, w);
    // The head is centred at x - 0.1 s, and ears, eyes, nose and whiskers repeat that offset. To
    // move the head, change it in all of them. The ears come first so that the head covers their
    // inner corners.
    for (double side : {-1.0, 1.0})
        c.polygon({{x - s * 0.1 + side * s * 0.18, y - s * 0.3},
                   {x - s * 0.1 + side * s * 0.22, y - s * 0.48},
                   {x - s * 0.1 + side * s * 0.04, y - s * 0.36}},
                  m, kLine, w);
    c.circle(x - s * 0.1, y - s * 0.16, s * 0.22, m, kLine, w);
    Pen::dotEyes(c, x - s * 0.1, y - s * 0.2, s * 0.08, s * 0.035);
    c.polygon(
        {{x - s * 0.13, y - s * 0.11}, {x - s * 0.07, y - s * 0.11}, {x - s * 0.1, y - s * 0.07}},
        palette::pink, kLine, w * 0.5);
    for (double side : {-1.0, 1.0})
        c.line(x - s * 0.1 + side * s * 0.1, y - s * 0.08, x - s * 0.1 + side * s * 0.26,
               y - s * 0.1, kLine, w * 0.5);
}

void crown(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    c.polygon({{x - s * 0.42, y + s * 0.26},
               {x - s * 0.44, y - s * 0.26},
               {x - s * 0.22, y - s * 0.02},
               {x, y - s * 0.36},
               {x + s * 0.22, y - s * 0.02},
               {x + s * 0.44, y - s * 0.26},
               {x + s * 0.42, y + s * 0.26}},
              m, kLine, w);
    // The beads sit 0.02 s above the three tall points, and the middle point is higher than the
    // outer ones. Comparing with 0 is exact here because the list holds a literal 0.0.
    for (double dx : {-0.44, 0.0, 0.44})
        c.circle(x + s * dx, y - s * (dx == 0 ? 0.38 : 0.28), s * 0.06, palette::white, kLine,
                 w * 0.7);
    c.circle(x - s * 0.2, y + s * 0.12, s * 0.06, palette::red, kLine, w * 0.7);
    c.circle(x, y + s * 0.12, s * 0.07, palette::sky, kLine, w * 0.7);
    c.circle(x + s * 0.2, y + s * 0.12, s * 0.06, palette::green, kLine, w * 0.7);
}

void iceCream(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    c.polygon({{x - s * 0.2, y - s * 0.02}, {x + s * 0.2, y - s * 0.02}, {x, y + s * 0.48}},
              Colour::hex(0xe8b46a), kLine, w);
    c.line(x - s * 0.1, y + s * 0.08, x + s * 0.06, y + s * 0.22, kLine.withAlpha(0.5), w * 0.5);
    // The lower scoops reach down to y + 0.05 s and so cover the straight top of the cone at -0.02
    // s. The main colour is for the scoops only; the cone keeps its own.
    Pen::blob(c, {{x - s * 0.12, y - s * 0.1}, {x + s * 0.12, y - s * 0.1}, {x, y - s * 0.26}},
              {s * 0.15, s * 0.15, s * 0.17}, m, w);
    c.circle(x + s * 0.02, y - s * 0.44, s * 0.06, palette::red, kLine, w * 0.7);
}

void gift(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    // The bow's loops end at y - 0.22 s and the lid starts at -0.24 s, so the lid, painted over
    // them, hides where they meet it.
    for (double side : {-1.0, 1.0})
        c.ellipse(x + side * s * 0.12, y - s * 0.3, s * 0.13, s * 0.08, palette::yellow, kLine, w);
    c.roundedRect(x - s * 0.38, y - s * 0.06, s * 0.76, s * 0.44, 4, m, kLine, w);
    c.roundedRect(x - s * 0.42, y - s * 0.24, s * 0.84, s * 0.2, 4, m.lighter(0.2), kLine, w);
    // One strip of 0.62 s runs from the top of the lid to the bottom of the box. It has to follow
    // both, or the lid would cut it in two.
    c.roundedRect(x - s * 0.07, y - s * 0.24, s * 0.14, s * 0.62, 0, palette::yellow, kLine,
                  w * 0.8);
}

void mushroom(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    c.roundedRect(x - s * 0.14, y - s * 0.05, s * 0.28, s * 0.44, s * 0.1, palette::cream, kLine,
                  w);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // From pi to 2 pi the arc passes over the top, and closing the path draws the flat underside
    // at y. The stalk starts 0.05 s higher, so the cap hides its upper end.
    cairo_arc(cr, x, y, s * 0.44, std::numbers::pi, 2 * std::numbers::pi);
    cairo_close_path(cr);
    Pen::fillStroke(cr, m, w);
    // These points are offsets in units of s from the picture's centre, so the spots grow and move
    // with the cap.
    for (Point p : {Point{-0.22, -0.12}, Point{0.05, -0.28}, Point{0.24, -0.1}})
        c.circle(x + s * p.x, y + s * p.y, s * 0.07, palette::white, kLine, 0);
    Pen::dotEyes(c, x, y + s * 0.12, s * 0.06, s * 0.03);
}

void sock(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // The outline goes down the right side, round the foot that points left, and back up to the
    // ankle. The cuff painted afterwards covers the straight top edge.
    cairo_move_to(cr, x - s * 0.1, y - s * 0.44);
    cairo_line_to(cr, x + s * 0.18, y - s * 0.44);
    cairo_line_to(cr, x + s * 0.18, y + s * 0.12);
    cairo_curve_to(cr, x + s * 0.18, y + s * 0.48, x - s * 0.42, y + s * 0.5, x - s * 0.38,
                   y + s * 0.22);
    cairo_curve_to(cr, x - s * 0.34, y + s * 0.08, x - s * 0.1, y + s * 0.12, x - s * 0.1, y);
    cairo_close_path(cr);
    Pen::fillStroke(cr, m, w);
    c.roundedRect(x - s * 0.13, y - s * 0.48, s * 0.34, s * 0.12, 3, palette::white, kLine, w);
    // The leg spans x - 0.1 s to x + 0.18 s, and the stripes stop 0.02 s short of each side.
    for (double dy : {-0.18, 0.0})
        c.line(x - s * 0.08, y + s * dy, x + s * 0.16, y + s * dy, palette::white, w * 1.4);
}

void book(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    c.roundedRect(x - s * 0.4, y - s * 0.3, s * 0.8, s * 0.6, s * 0.05, m, kLine, w);
    // The pages leave a strip of 0.04 s between them, where the cover's colour shows through as
    // the spine.
    c.roundedRect(x - s * 0.34, y - s * 0.24, s * 0.32, s * 0.48, 2, palette::white, kLine,
                  w * 0.6);
    c.roundedRect(x + s * 0.02, y - s * 0.24, s * 0.32, s * 0.48, 2, palette::white, kLine,
                  w * 0.6);
    for (double dy : {-0.12, 0.0, 0.12}) {
        c.line(x - s * 0.28, y + s * dy, x - s * 0.08, y + s * dy, palette::grey, w * 0.6);
        c.line(x + s * 0.08, y + s * dy, x + s * 0.28, y + s * dy, palette::grey, w * 0.6);
    }
}

// --- props ---

void tree(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    // The trunk ends at y + 0.5 s, so a tree stands on a ground line half its size below its
    // centre. The pine and the palm end at the same height.
    c.roundedRect(x - s * 0.08, y + s * 0.04, s * 0.16, s * 0.46, 4, palette::brown, kLine, w);
    Pen::blob(c, {{x, y - s * 0.22}, {x - s * 0.22, y - s * 0.02}, {x + s * 0.22, y - s * 0.02}},
              {s * 0.26, s * 0.2, s * 0.2}, m, w);
}

void pineTree(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    c.roundedRect(x - s * 0.06, y + s * 0.3, s * 0.12, s * 0.2, 3, palette::brown, kLine, w);
    for (int i = 0; i < 3; ++i) {
        // Each tier is 0.34 s high but starts only 0.22 s below the last, so it overlaps the one
        // above by 0.12 s and is painted over it. The lowest ends at y + 0.3 s, exactly where the
        // trunk begins.
        const double top = y - s * 0.48 + i * s * 0.22, half = s * (0.2 + i * 0.09);
        c.polygon({{x, top}, {x + half, top + s * 0.34}, {x - half, top + s * 0.34}}, m, kLine, w);
    }
}

void bush(Canvas& c, double x, double y, double s, Colour m) {
    // The outer circles reach y + 0.28 s and the middle one only 0.18 s, so the bush rests on its
    // sides and needs to be placed lower than a tree of the same size.
    Pen::blob(c, {{x - s * 0.25, y + s * 0.08}, {x, y - s * 0.08}, {x + s * 0.25, y + s * 0.08}},
              {s * 0.2, s * 0.26, s * 0.2}, m, lineFor(s));
}

void cloud(Canvas& c, double x, double y, double s, Colour m) {
    // The fourth circle fills the underside: the middle puff ends at y + 0.16 s, while the side
    // puffs reach 0.22 s and 0.23 s, which would leave a notch between them.
    Pen::blob(c,
              {{x - s * 0.28, y + s * 0.04},
               {x, y - s * 0.08},
               {x + s * 0.27, y + s * 0.04},
               {x, y + s * 0.1}},
              {s * 0.18, s * 0.24, s * 0.19, s * 0.16}, m, lineFor(s));
}

void sun(Canvas& c, double x, double y, double s, Colour m) {
    Scenery::sun(c, x, y, s, m, lineFor(s));
}

void moon(Canvas& c, double x, double y, double s, Colour m) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // The outer arc goes round the left side and the inner arc comes back in the opposite
    // direction, which cuts out the crescent. The upper horn closes neatly because the first arc
    // ends at about (0.259 s, -0.356 s) and the second starts at (0.253 s, -0.356 s). Change the
    // angles of both together.
    cairo_arc(cr, x, y, s * 0.44, std::numbers::pi * 0.3, std::numbers::pi * 1.7);
    cairo_arc_negative(cr, x + s * 0.2, y - s * 0.02, s * 0.34, std::numbers::pi * 1.55,
                       std::numbers::pi * 0.45);
    cairo_close_path(cr);
    Pen::fillStroke(cr, m, lineFor(s));
    c.circle(x - s * 0.22, y - s * 0.06, s * 0.03, kLine, kLine, 0);
}

void house(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    // Walls, roof and door are measured up from the ground line. With s = 100 the base is 45 below
    // the centre, the walls end 5 above it and the ridge is at 43. The roof is 41 wide on each
    // side against 33 for the walls, so it overhangs by about 8.
    const double base = y + s * 0.45, bodyW = s * 0.66, bodyH = s * 0.5;
    c.polygon({{x - bodyW * 0.62, base - bodyH},
               {x, base - bodyH - s * 0.38},
               {x + bodyW * 0.62, base - bodyH}},
              palette::red, kLine, w);
    c.roundedRect(x - bodyW / 2, base - bodyH, bodyW, bodyH, 4, m, kLine, w);
    c.roundedRect(x - bodyW * 0.36, base - bodyH * 0.8, s * 0.14, s * 0.14, 3, palette::yellow,
                  kLine, w * 0.8);
    // Starts half the wall's height above the base and is just as high, so the door ends on the
    // ground line.
    c.roundedRect(x + bodyW * 0.1, base - bodyH * 0.5, s * 0.14, bodyH * 0.5, 5, palette::brown,
                  kLine, w);
}

void fence(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    c.roundedRect(x - s * 0.5, y - s * 0.1, s, s * 0.08, 2, m, kLine, w * 0.8);
    c.roundedRect(x - s * 0.5, y + s * 0.14, s, s * 0.08, 2, m, kLine, w * 0.8);
    for (int i = 0; i < 5; ++i) {
        // Five posts, 0.22 s apart, run from x - 0.44 s to x + 0.44 s. Each is 0.14 s wide, which
        // leaves gaps of 0.08 s where the two rails show, painted before the posts.
        const double px = x - s * 0.44 + i * s * 0.22;
        c.polygon({{px - s * 0.07, y + s * 0.34},
                   {px - s * 0.07, y - s * 0.22},
                   {px, y - s * 0.32},
                   {px + s * 0.07, y - s * 0.22},
                   {px + s * 0.07, y + s * 0.34}},
                  m, kLine, w);
    }
}

void rock(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    c.polygon({{x - s * 0.46, y + s * 0.26},
               {x - s * 0.34, y - s * 0.1},
               {x - s * 0.08, y - s * 0.26},
               {x + s * 0.26, y - s * 0.18},
               {x + s * 0.46, y + s * 0.26}},
              m, kLine, w);
    c.line(x - s * 0.1, y - s * 0.1, x + s * 0.06, y + s * 0.06, m.darker(0.25), w);
}

void flower(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    Scenery::flower(c, x, y, s, m, palette::yellow, w, w * 1.5);
}

void seaweed(Canvas& c, double x, double y, double s, Colour m) {
    cairo_t* cr = c.cr();
    // Each frond gets its outline and colour before the next one starts. On small pictures the
    // outline's minimum width makes them touch: with s = 40 a frond is 9.8 wide and the next is
    // 8.8 away, so the second one lies over the first.
    for (double dx : {-0.12, 0.1}) {
        auto frond = [&] {
            cairo_move_to(cr, x + s * dx, y + s * 0.5);
            cairo_curve_to(cr, x + s * (dx - 0.2), y + s * 0.2, x + s * (dx + 0.2), y - s * 0.1,
                           x + s * dx, y - s * 0.48);
        };
        outlinedStroke(cr, frond, m, s * 0.12, lineFor(s));
    }
}

void bubble(Canvas& c, double x, double y, double s, Colour m) {
    // The fill is mostly transparent and the rim white instead of dark, so the scene behind stays
    // visible through the bubble.
    c.circle(x, y, s * 0.4, m.withAlpha(0.35), palette::white, lineFor(s));
    c.circle(x - s * 0.14, y - s * 0.14, s * 0.08, palette::white, kLine, 0);
}

// A ringed planet: the back half of the ring, the ball, then the front half over it.
void planet(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    cairo_t* cr = c.cr();
    auto ringHalf = [&](double from, double to) {
        // Captures by value because the returned function outlives this call, and references to
        // `from` and `to` would dangle.
        return [=] {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // Flattens the circle to an oval. cairo keeps path points already transformed, so they
            // survive the restore, and the stroke that follows uses an even width instead of a
            // squashed one.
            cairo_scale(cr, 1, 0.3);
            cairo_arc(cr, 0, 0, s * 0.5, from, to);
            cairo_restore(cr);
        };
    };
    // With y pointing down, pi to 2 pi is the upper half, which counts as the back and goes under
    // the ball. The half from 0 to pi follows after the ball and crosses in front.
    outlinedStroke(cr, ringHalf(std::numbers::pi, 2 * std::numbers::pi), palette::yellow, s * 0.08,
                   w);
    c.circle(x, y, s * 0.3, m, kLine, w);
    c.ellipse(x - s * 0.1, y - s * 0.08, s * 0.1, s * 0.05, m.darker(0.15), kLine, 0);
    outlinedStroke(cr, ringHalf(0, std::numbers::pi), palette::yellow, s * 0.08, w);
}

void window(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    c.roundedRect(x - s * 0.42, y - s * 0.42, s * 0.84, s * 0.84, 6, palette::white, kLine, w);
    c.roundedRect(x - s * 0.36, y - s * 0.36, s * 0.72, s * 0.72, 3, m, kLine, w * 0.8);
    Pen::blob(c, {{x - s * 0.1, y - s * 0.05}, {x + s * 0.08, y - s * 0.1}}, {s * 0.1, s * 0.12},
              palette::white, w * 0.6);
    // The bars come after the cloud, so the cloud seems to be outside behind the glass.
    c.line(x, y - s * 0.36, x, y + s * 0.36, palette::white, w * 1.6);
    c.line(x - s * 0.36, y, x + s * 0.36, y, palette::white, w * 1.6);
}

void table(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    // Legs start at y - 0.1 s and the table top ends at -0.08 s, so the top, painted last, covers
    // their upper ends.
    for (double side : {-1.0, 1.0})
        c.roundedRect(x + side * s * 0.36 - s * 0.05, y - s * 0.1, s * 0.1, s * 0.5, 3,
                      m.darker(0.15), kLine, w);
    c.roundedRect(x - s * 0.5, y - s * 0.2, s, s * 0.12, 4, m, kLine, w);
}

void shelf(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    c.roundedRect(x - s * 0.45, y - s * 0.45, s * 0.9, s * 0.9, 6, m, kLine, w);
    for (double dy : {-0.14, 0.16})
        c.roundedRect(x - s * 0.4, y + s * dy, s * 0.8, s * 0.05, 2, m.darker(0.25), kLine,
                      w * 0.6);
    const Colour books[] = {palette::red, palette::blue, palette::yellow, palette::green};
    // The books end at y - 0.14 s, exactly on the top of the upper board, so moving the board
    // means moving them too. At 0.08 s wide and 0.09 s apart, the four fill the left half and
    // leave the right half free.
    for (int i = 0; i < 4; ++i)
        c.roundedRect(x - s * 0.36 + i * s * 0.09, y - s * 0.38, s * 0.08, s * 0.24, 2, books[i],
                      kLine, w * 0.6);
}

void rug(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    // The ovals are much wider than high, so the rug seems to lie flat on the floor. Only the
    // outermost gets an outline.
    c.ellipse(x, y, s * 0.5, s * 0.18, m, kLine, w);
    c.ellipse(x, y, s * 0.36, s * 0.11, m.lighter(0.35), kLine, 0);
    c.ellipse(x, y, s * 0.2, s * 0.05, m, kLine, 0);
}

void snowman(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    c.circle(x, y + s * 0.22, s * 0.26, m, kLine, w);
    c.circle(x, y - s * 0.2, s * 0.19, m, kLine, w);
    // The hat's lower edge is at y - 0.34 s and the head's top at -0.39 s, so the hat must follow
    // the head to sit on it.
    c.roundedRect(x - s * 0.16, y - s * 0.5, s * 0.32, s * 0.16, 3, kLine.lighter(0.2), kLine, w);
    c.polygon({{x, y - s * 0.2}, {x + s * 0.16, y - s * 0.16}, {x, y - s * 0.14}}, palette::orange,
              kLine, w * 0.6);
    Pen::dotEyes(c, x, y - s * 0.26, s * 0.07, s * 0.03);
    // The scarf comes last to hide the place where the two balls meet, around y - 0.04 s to -0.01
    // s.
    c.roundedRect(x - s * 0.2, y - s * 0.06, s * 0.4, s * 0.07, 3, palette::red, kLine, w * 0.7);
}

void palm(Canvas& c, double x, double y, double s, Colour m) {
    const double w = lineFor(s);
    cairo_t* cr = c.cr();
    auto trunk = [&] {
        cairo_move_to(cr, x - s * 0.04, y + s * 0.5);
        cairo_curve_to(cr, x - s * 0.02, y + s * 0.1, x + s * 0.1, y - s * 0.1, x + s * 0.04,
                       y - s * 0.3);
    };
    outlinedStroke(cr, trunk, palette::brown, s * 0.1, w);
    // Angles of the five leaves, from upper left to slightly below level on the right. The trunk
    // is painted before them, so they cover its top.
    for (double a : {-2.6, -1.9, -1.2, -0.5, 0.2}) {
        // The vertical reach is less than half the horizontal one, and the added 0.1 s lets the
        // tips droop. With s = 100 and a = 0.2 the tip is 45 to the right and 16 above the centre.
        // The third corner is taken halfway out and lowered by 6, which gives the leaf its width.
        const double ex = x + s * 0.04 + std::cos(a) * s * 0.42,
                     ey = y - s * 0.3 + std::sin(a) * s * 0.2 + s * 0.1;
        c.polygon({{x + s * 0.04, y - s * 0.32},
                   {ex, ey},
                   {(x + s * 0.04 + ex) / 2, (y - s * 0.24 + ey) / 2 + s * 0.06}},
                  m, kLine, w);
    }
}

}  // namespace

void HiddenArt::draw(Canvas& c, Kind kind, double cx, double cy, double size, Colour main) {
    using Painter = void (*)(Canvas&, double, double, double, Colour);
    // The order must match the enumerators of Kind, because the kind's value is the index. A new
    // kind needs its painter at the same position.
    static constexpr Painter kPainters[] = {
        apple,    ball,   teddy,     duck,  fish,     star,     key,      cup,    umbrella, car,
        boat,     kite,   butterfly, snail, shell,    starfish, crab,     carrot, balloon,  heart,
        bell,     clock,  cat,       crown, iceCream, gift,     mushroom, sock,   book,     tree,
        pineTree, bush,   cloud,     sun,   moon,     house,    fence,    rock,   flower,   seaweed,
        bubble,   planet, window,    table, shelf,    rug,      snowman,  palm};
    // Catches a missing or extra painter as long as Palm stays the last enumerator. It compares
    // only the count, so two painters in swapped places would still compile.
    static_assert(std::size(kPainters) == static_cast<size_t>(Kind::Palm) + 1);
    // Keeps line widths, line ends and colours set by a painter from reaching the caller's next
    // drawing. The current path is not part of the saved state, which is why painters begin their
    // own shapes with a new path.
    cairo_save(c.cr());
    kPainters[static_cast<size_t>(kind)](c, cx, cy, size, main);
    cairo_restore(c.cr());
}

}  // namespace content
