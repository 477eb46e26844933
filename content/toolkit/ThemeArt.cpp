/*
 * Paints one themed picture, chosen by kind, around a centre point. draw() picks the painter and
 * brackets it in a cairo save and restore; the painters work out their shapes as fractions of the
 * size `s`, with y growing downwards. Shapes go on from back to front, and many rely on a later
 * one to hide their rough ends, so the order of the calls is part of the picture. Plain shapes go
 * through Canvas, while custom outlines are built as cairo paths and finished with Pen.
 */
#include "content/toolkit/ThemeArt.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/toolkit/Pen.h"
#include "content/toolkit/Scenery.h"

namespace content {

namespace {

const Colour kOutline = palette::outline;

// Outlines grow with the picture at 2.8% of its size but stay at least 2.5 wide, so small pictures
// keep a visible edge: size 200 gives 5.6, while size 50 would give 1.4 and gets 2.5. The floor
// applies below a size of about 89.
double outlineFor(double s) {
    return std::max(2.5, s * 0.028);
}

// The jigsaw's faces have a slightly smaller sparkle in their eyes.
void eyes(Canvas& c, double cx, double cy, double gap, double r) {
    Pen::dotEyes(c, cx, cy, gap, r, 0.35);
}

}  // namespace

// Some kinds ignore a colour: Rainbow and Earth take neither, and kinds such as Moon or Tree take
// just `main`. The switch has no default, so a kind without a case draws nothing.
void ThemeArt::draw(Canvas& c, Kind kind, double cx, double cy, double size, Colour main,
                    Colour accent) {
    // The painters change line width, caps and source colour; the matching restore hands the
    // caller's settings back. The current path is not part of what cairo saves, which is why the
    // painters begin their paths with cairo_new_path.
    cairo_save(c.cr());
    switch (kind) {
        case Kind::Sun:
            Scenery::sun(c, cx, cy, size, main, outlineFor(size));
            break;
        case Kind::Moon:
            moon(c, cx, cy, size, main);
            break;
        case Kind::Star:
            // The inner radius is a little under half the outer one: a size of 220 gives 110 and
            // 50.
            c.star(cx, cy, size / 2, size / 4.4, 5, main, kOutline, outlineFor(size));
            break;
        case Kind::Cloud:
            cloud(c, cx, cy, size, main);
            break;
        case Kind::Castle:
            castle(c, cx, cy, size, main, accent);
            break;
        case Kind::Rainbow:
            rainbow(c, cx, cy, size);
            break;
        case Kind::Tree:
            tree(c, cx, cy, size, main);
            break;
        case Kind::Balloon:
            balloon(c, cx, cy, size, main);
            break;
        case Kind::Flower:
            Scenery::flower(c, cx, cy, size, main, accent, outlineFor(size),
                            outlineFor(size) * 1.6);
            break;
        case Kind::Pumpkin:
            pumpkin(c, cx, cy, size, main);
            break;
        case Kind::Ghost:
            ghost(c, cx, cy, size, main);
            break;
        case Kind::Bat:
            bat(c, cx, cy, size, main);
            break;
        case Kind::House:
            house(c, cx, cy, size, main, accent);
            break;
        case Kind::Hat:
            hat(c, cx, cy, size, main, accent);
            break;
        case Kind::Candy:
            candy(c, cx, cy, size, main, accent);
            break;
        case Kind::Wand:
            wand(c, cx, cy, size, main);
            break;
        case Kind::Potion:
            potion(c, cx, cy, size, main);
            break;
        case Kind::CrystalBall:
            crystalBall(c, cx, cy, size, main);
            break;
        case Kind::Cauldron:
            cauldron(c, cx, cy, size, main);
            break;
        case Kind::Rocket:
            rocket(c, cx, cy, size, main, accent);
            break;
        case Kind::Planet:
            planet(c, cx, cy, size, main, accent);
            break;
        case Kind::Earth:
            earth(c, cx, cy, size);
            break;
        case Kind::Ufo:
            ufo(c, cx, cy, size, main, accent);
            break;
    }
    cairo_restore(c.cr());
}

// The face is built from strokes rather than Canvas::smile, because the eyes are shut. Craters,
// eyes and cheeks are placed as fractions of the radius `r`, not of `s`, so they keep their place
// on the disc if its share of the box changes.
void ThemeArt::moon(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = outlineFor(s), r = s * 0.45;
    c.circle(cx, cy, r, main, kOutline, w);
    c.circle(cx - r * 0.45, cy - r * 0.4, r * 0.16, main.darker(0.1), kOutline, 0);
    c.circle(cx + r * 0.5, cy + r * 0.45, r * 0.12, main.darker(0.1), kOutline, 0);
    c.circle(cx + r * 0.35, cy - r * 0.55, r * 0.09, main.darker(0.1), kOutline, 0);
    // Sleepy closed eyes and a small smile.
    cairo_t* cr = c.cr();
    // Width, cap and colour are set once for both eyes and the mouth: cairo_stroke uses up the
    // path but keeps these settings. The width has its own floor of 2, which applies while `r` is
    // below about 29.
    cairo_set_line_width(cr, std::max(2.0, r * 0.07));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Pen::setColour(cr, kOutline);
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // With y pointing down, angles between 0 and pi lie in the lower half of the circle, so
        // this arc sags like a closed eyelid. The mouth below uses the same half with a shorter
        // sweep.
        cairo_arc(cr, cx + side * r * 0.32, cy - r * 0.05, r * 0.13, 0.1 * std::numbers::pi,
                  0.9 * std::numbers::pi);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + r * 0.2, r * 0.2, 0.2 * std::numbers::pi, 0.8 * std::numbers::pi);
    cairo_stroke(cr);
    c.ellipse(cx - r * 0.6, cy + r * 0.2, r * 0.12, r * 0.08, palette::pink.withAlpha(0.7),
              kOutline, 0);
    c.ellipse(cx + r * 0.6, cy + r * 0.2, r * 0.12, r * 0.08, palette::pink.withAlpha(0.7),
              kOutline, 0);
}

// Four overlapping circles, merged under one outline by Pen::blob. Centres and radii are matched
// by position, so a circle added to one list needs its radius at the same place in the other. The
// outer two reach 0.28 + 0.19 and 0.27 + 0.2, so the cloud spans 0.47 * s to either side before
// its outline.
void ThemeArt::cloud(Canvas& c, double cx, double cy, double s, Colour main) {
    Pen::blob(c,
              {{cx - s * 0.28, cy + s * 0.06},
               {cx, cy - s * 0.08},
               {cx + s * 0.27, cy + s * 0.05},
               {cx, cy + s * 0.12}},
              {s * 0.19, s * 0.25, s * 0.2, s * 0.18}, main, outlineFor(s));
}

// Keep, towers and door stand on the common line `base`, and heights are measured up from it,
// hence the subtractions. The towers come after the keep because they overlap its sides: their
// centres lie 0.32 * s from the middle and they are 0.2 * s wide, so they start at 0.22 * s while
// the keep ends at 0.25 * s.
void ThemeArt::castle(Canvas& c, double cx, double cy, double s, Colour main, Colour roof) {
    const double w = outlineFor(s);
    const double base = cy + s * 0.45;
    const double towerW = s * 0.2, towerH = s * 0.55;
    // Keep with battlements.
    const double keepW = s * 0.5, keepH = s * 0.48;
    // The four battlements start at 0, 2/7, 4/7 and 6/7 of the keep's width and are 1/7 wide, so
    // the gaps equal the blocks and the last one ends flush with the wall. They reach 0.03 * s
    // below the wall's top; the keep, drawn next, hides those lower ends.
    for (int i = 0; i < 4; ++i)
        c.roundedRect(cx - keepW / 2 + i * keepW / 3.5, base - keepH - s * 0.07, keepW / 7, s * 0.1,
                      2, main, kOutline, w);
    c.roundedRect(cx - keepW / 2, base - keepH, keepW, keepH, 4, main, kOutline, w);
    // Two towers with cone roofs and a flag on the left one.
    for (double side : {-1.0, 1.0}) {
        const double tx = cx + side * (keepW / 2 + towerW * 0.35);
        c.roundedRect(tx - towerW / 2, base - towerH, towerW, towerH, 4, main.lighter(0.15),
                      kOutline, w);
        // The roof's half width is 0.62 of the tower's width, so the eaves stick out 0.12 of that
        // width on each side.
        c.polygon({{tx - towerW * 0.62, base - towerH},
                   {tx, base - towerH - s * 0.3},
                   {tx + towerW * 0.62, base - towerH}},
                  roof, kOutline, w);
        c.roundedRect(tx - towerW * 0.18, base - towerH * 0.7, towerW * 0.36, towerH * 0.22,
                      towerW * 0.18, palette::yellow, kOutline, w * 0.8);
    }
    // Repeats the left tower's centre and the tip of its roof from the loop above; if the towers
    // or roofs change there, these must follow or the flag comes loose.
    const double flagX = cx - (keepW / 2 + towerW * 0.35), flagTop = base - towerH - s * 0.3;
    c.line(flagX, flagTop, flagX, flagTop - s * 0.12, kOutline, w);
    c.polygon({{flagX, flagTop - s * 0.12},
               {flagX + s * 0.13, flagTop - s * 0.085},
               {flagX, flagTop - s * 0.05}},
              palette::red, kOutline, w * 0.8);
    // Door and window.
    cairo_t* cr = c.cr();
    const double doorW = keepW * 0.34, doorH = keepH * 0.5;
    // The door runs up the left side, over a half circle from pi to 2 * pi, which is the upper
    // half with y down, and down the right side. The arc's centre lies one radius below the door's
    // top, so the arch peaks exactly at base - doorH.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - doorW / 2, base);
    cairo_line_to(cr, cx - doorW / 2, base - doorH + doorW / 2);
    cairo_arc(cr, cx, base - doorH + doorW / 2, doorW / 2, std::numbers::pi, 2 * std::numbers::pi);
    cairo_line_to(cr, cx + doorW / 2, base);
    cairo_close_path(cr);
    Pen::fillStroke(cr, palette::brown, w);
    c.circle(cx, base - keepH * 0.75, keepW * 0.1, palette::yellow, kOutline, w * 0.8);
}

// The colours are fixed and listed from the outside in. Six bands of 0.055 * s take 0.33 * s,
// leaving an opening of radius 0.17 * s. The arcs' centre is moved down by a quarter of the size
// because just the upper half circle is drawn.
void ThemeArt::rainbow(Canvas& c, double cx, double cy, double s) {
    const Colour bands[] = {palette::red,   palette::orange, palette::yellow,
                            palette::green, palette::sky,    palette::purple};
    cairo_t* cr = c.cr();
    const double outer = s * 0.5, band = s * 0.055;
    const double baseY = cy + s * 0.25;
    cairo_new_path(cr);
    // One wide dark arc goes under the colours. Its radius is the middle of the six bands and its
    // width is theirs plus an outline on each side, so a rim shows along the outer and inner
    // edges: at size 200 it is 66 + 11.2 = 77.2 wide.
    cairo_arc(cr, cx, baseY, outer - 3 * band, std::numbers::pi, 2 * std::numbers::pi);
    Pen::setColour(cr, kOutline);
    cairo_set_line_width(cr, 6 * band + 2 * outlineFor(s));
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        // The radius runs along the middle of band `i`, hence the added half.
        cairo_arc(cr, cx, baseY, outer - band * (i + 0.5), std::numbers::pi, 2 * std::numbers::pi);
        Pen::setColour(cr, bands[i]);
        // The extra half pixel makes neighbouring bands overlap, so the dark arc beneath does not
        // shimmer through as a seam.
        cairo_set_line_width(cr, band + 0.5);
        cairo_stroke(cr);
    }
}

// The trunk goes first and the crown covers its top: the trunk starts at 0.05 * s below the centre
// and the upper circle reaches 0.06 * s, so there is little room to raise the crown before a gap
// opens. The fruit stays red whatever `main` is.
void ThemeArt::tree(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = outlineFor(s);
    c.roundedRect(cx - s * 0.08, cy + s * 0.05, s * 0.16, s * 0.42, 4, palette::brown, kOutline, w);
    Pen::blob(c, {{cx, cy - s * 0.2}, {cx - s * 0.2, cy}, {cx + s * 0.2, cy}},
              {s * 0.26, s * 0.2, s * 0.2}, main, w);
    c.circle(cx - s * 0.12, cy - s * 0.15, s * 0.04, palette::red, kOutline, w * 0.6);
    c.circle(cx + s * 0.15, cy - s * 0.02, s * 0.04, palette::red, kOutline, w * 0.6);
}

// The string is drawn before the body, which hides its start: it begins 0.12 * s below the centre,
// while the body reaches down to 0.17 * s. The highlight comes last, up and to the left.
void ThemeArt::balloon(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = outlineFor(s);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // The two control points lie on opposite sides of the centre line, which gives the string its
    // slight S shape although it starts and ends at the same x.
    cairo_move_to(cr, cx, cy + s * 0.12);
    cairo_curve_to(cr, cx - s * 0.04, cy + s * 0.25, cx + s * 0.06, cy + s * 0.35, cx,
                   cy + s * 0.48);
    Pen::setColour(cr, kOutline);
    cairo_set_line_width(cr, w * 0.7);
    cairo_stroke(cr);
    c.polygon({{cx - s * 0.05, cy + s * 0.15}, {cx, cy + s * 0.08}, {cx + s * 0.05, cy + s * 0.15}},
              main, kOutline, w * 0.8);
    c.ellipse(cx, cy - s * 0.12, s * 0.24, s * 0.29, main, kOutline, w);
    c.ellipse(cx - s * 0.09, cy - s * 0.23, s * 0.05, s * 0.08, palette::white.withAlpha(0.7),
              kOutline, 0);
}

// The layers go stem, darker side ribs, then the middle rib, which covers the inner parts of both
// sides and the foot of the stem: the stem ends 0.26 * s above the centre and the middle rib
// starts at 0.29 * s.
void ThemeArt::pumpkin(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = outlineFor(s);
    c.roundedRect(cx - s * 0.05, cy - s * 0.42, s * 0.1, s * 0.16, 3, palette::green.darker(0.3),
                  kOutline, w);
    c.ellipse(cx - s * 0.2, cy + s * 0.03, s * 0.2, s * 0.3, main.darker(0.08), kOutline, w);
    c.ellipse(cx + s * 0.2, cy + s * 0.03, s * 0.2, s * 0.3, main.darker(0.08), kOutline, w);
    c.ellipse(cx, cy + s * 0.03, s * 0.22, s * 0.32, main, kOutline, w);
    // A friendly lantern face.
    const Colour glow = palette::yellow;
    for (double side : {-1.0, 1.0})
        c.polygon({{cx + side * s * 0.2, cy - s * 0.02},
                   {cx + side * s * 0.08, cy - s * 0.02},
                   {cx + side * s * 0.14, cy - s * 0.12}},
                  glow, kOutline, w * 0.7);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // The mouth is a crescent of two curves sharing their corners. The lower edge goes left to
    // right and the upper one comes back with shallower control points; at the middle they lie
    // 0.23 * s and 0.14 * s below the centre, so the mouth is 0.09 * s thick there.
    cairo_move_to(cr, cx - s * 0.22, cy + s * 0.08);
    cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.28, cx + s * 0.1, cy + s * 0.28, cx + s * 0.22,
                   cy + s * 0.08);
    cairo_curve_to(cr, cx + s * 0.1, cy + s * 0.16, cx - s * 0.1, cy + s * 0.16, cx - s * 0.22,
                   cy + s * 0.08);
    cairo_close_path(cr);
    Pen::fillStroke(cr, glow, w * 0.7);
}

// The body is one closed path: a dome, the right side, a scalloped hem from right to left, and the
// left side, which cairo_close_path adds. Face parts scale with the dome's radius `r`, so they
// follow a wider or narrower body.
void ThemeArt::ghost(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = outlineFor(s);
    cairo_t* cr = c.cr();
    const double r = s * 0.3, bottom = cy + s * 0.4;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - s * 0.1, r, std::numbers::pi, 2 * std::numbers::pi);
    cairo_line_to(cr, cx + r, bottom);
    for (int i = 0; i < 4; ++i) {
        // `x1` is where scallop `i` ends: cx + r / 2 for the first and cx - r for the fourth,
        // straight under the dome's left end. The control points at 0.35 * r and 0.15 * r are
        // symmetric within a scallop 0.5 * r wide, so another number of scallops needs new ones as
        // well as a new divisor.
        const double x1 = cx + r - (i + 1) * (2 * r / 4);
        cairo_curve_to(cr, x1 + r * 0.35, bottom - r * 0.3, x1 + r * 0.15, bottom - r * 0.3, x1,
                       bottom);
    }
    cairo_close_path(cr);
    Pen::fillStroke(cr, main, w);
    eyes(c, cx, cy - s * 0.1, r * 0.38, r * 0.13);
    c.ellipse(cx, cy + s * 0.06, r * 0.16, r * 0.2, kOutline, kOutline, 0);
    c.ellipse(cx - r * 0.65, cy, r * 0.14, r * 0.09, palette::pink.withAlpha(0.8), kOutline, 0);
    c.ellipse(cx + r * 0.65, cy, r * 0.14, r * 0.09, palette::pink.withAlpha(0.8), kOutline, 0);
}

// Wings and ears come before the round body, which covers the places where they join: the wings
// start 0.1 * s from the middle and the body's radius is 0.16 * s. Multiplying x by `side` mirrors
// one list of points for both halves.
void ThemeArt::bat(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = outlineFor(s);
    for (double side : {-1.0, 1.0})
        c.polygon({{cx + side * s * 0.1, cy - s * 0.08},
                   {cx + side * s * 0.3, cy - s * 0.2},
                   {cx + side * s * 0.5, cy - s * 0.05},
                   {cx + side * s * 0.4, cy + s * 0.02},
                   {cx + side * s * 0.33, cy + s * 0.12},
                   {cx + side * s * 0.22, cy + s * 0.06},
                   {cx + side * s * 0.1, cy + s * 0.12}},
                  main, kOutline, w);
    for (double side : {-1.0, 1.0})
        c.polygon({{cx + side * s * 0.05, cy - s * 0.12},
                   {cx + side * s * 0.13, cy - s * 0.26},
                   {cx + side * s * 0.15, cy - s * 0.08}},
                  main, kOutline, w);
    c.circle(cx, cy, s * 0.16, main, kOutline, w);
    c.circle(cx - s * 0.06, cy - s * 0.02, s * 0.045, palette::white, kOutline, 0);
    c.circle(cx + s * 0.06, cy - s * 0.02, s * 0.045, palette::white, kOutline, 0);
    // Both pupils sit 0.005 * s to the right of and below the centres of their eyes, so the two
    // look the same way; they are shifted, not mirrored.
    c.circle(cx - s * 0.055, cy - s * 0.015, s * 0.022, kOutline, kOutline, 0);
    c.circle(cx + s * 0.065, cy - s * 0.015, s * 0.022, kOutline, kOutline, 0);
    c.polygon({{cx - s * 0.04, cy + s * 0.06}, {cx - s * 0.02, cy + s * 0.1}, {cx, cy + s * 0.06}},
              palette::white, kOutline, 1);
}

// Heights are measured up from `base`. The order is chimney, roof, walls, so the roof hides the
// chimney's foot and the walls cover the roof's lower edge. The windows are sized from `s` but
// spaced by the wall's width.
void ThemeArt::house(Canvas& c, double cx, double cy, double s, Colour main, Colour roof) {
    const double w = outlineFor(s);
    const double base = cy + s * 0.45, bodyW = s * 0.62, bodyH = s * 0.5;
    // The chimney's foot is at base - 0.65 * s, and the roof's slope at the chimney's right edge
    // is at about base - 0.654 * s, just enough to cover it. Moving the chimney to the right or
    // shortening it from below would leave it floating.
    c.roundedRect(cx + s * 0.12, base - bodyH - s * 0.35, s * 0.1, s * 0.2, 2, palette::grey,
                  kOutline, w);
    c.polygon({{cx - bodyW * 0.62, base - bodyH},
               {cx, base - bodyH - s * 0.36},
               {cx + bodyW * 0.62, base - bodyH}},
              roof, kOutline, w);
    c.roundedRect(cx - bodyW / 2, base - bodyH, bodyW, bodyH, 4, main, kOutline, w);
    for (double side : {-1.0, 1.0})
        c.roundedRect(cx + side * bodyW * 0.27 - s * 0.06, base - bodyH * 0.8, s * 0.12, s * 0.12,
                      3, palette::yellow, kOutline, w * 0.8);
    c.roundedRect(cx - s * 0.07, base - bodyH * 0.45, s * 0.14, bodyH * 0.45, 5, palette::brown,
                  kOutline, w);
    c.circle(cx, base - bodyH - s * 0.14, s * 0.06, palette::yellow, kOutline, w * 0.8);
}

// The brim goes first and the cone stands on it, hiding the back of the brim, whose front edge
// stays visible below. The band is laid over the cone and the stars over both.
void ThemeArt::hat(Canvas& c, double cx, double cy, double s, Colour main, Colour band) {
    const double w = outlineFor(s);
    cairo_t* cr = c.cr();
    c.ellipse(cx, cy + s * 0.32, s * 0.46, s * 0.12, main.darker(0.15), kOutline, w);
    cairo_new_path(cr);
    // The two sides have different control points, and the tip lies 0.2 * s to the right of the
    // centre, which bends the hat over to that side.
    cairo_move_to(cr, cx - s * 0.26, cy + s * 0.3);
    cairo_curve_to(cr, cx - s * 0.16, cy - s * 0.05, cx - s * 0.05, cy - s * 0.3, cx + s * 0.2,
                   cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.08, cy - s * 0.25, cx + s * 0.16, cy, cx + s * 0.26,
                   cy + s * 0.3);
    cairo_close_path(cr);
    Pen::fillStroke(cr, main, w);
    cairo_new_path(cr);
    // The band's lower and upper edges sag by the same amount, with control points 0.05 * s below
    // their ends, so it looks wrapped round the cone. Its ends are given separately for each side
    // because the cone leans; a change to the cone's sides needs new ones.
    cairo_move_to(cr, cx - s * 0.24, cy + s * 0.22);
    cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.27, cx + s * 0.1, cy + s * 0.27, cx + s * 0.25,
                   cy + s * 0.22);
    cairo_line_to(cr, cx + s * 0.23, cy + s * 0.12);
    cairo_curve_to(cr, cx + s * 0.1, cy + s * 0.17, cx - s * 0.1, cy + s * 0.17, cx - s * 0.21,
                   cy + s * 0.12);
    cairo_close_path(cr);
    Pen::fillStroke(cr, band, w * 0.8);
    c.star(cx - s * 0.02, cy - s * 0.02, s * 0.08, s * 0.035, 5, palette::yellow, kOutline,
           w * 0.7);
    c.star(cx + s * 0.1, cy - s * 0.22, s * 0.05, s * 0.022, 5, palette::yellow, kOutline, w * 0.6);
}

// The wrapper ends are triangles whose tips lie 0.2 * s from the centre; the sweet, 0.24 * s in
// half width, is drawn over them and hides the tips.
void ThemeArt::candy(Canvas& c, double cx, double cy, double s, Colour main, Colour accent) {
    const double w = outlineFor(s);
    for (double side : {-1.0, 1.0})
        c.polygon({{cx + side * s * 0.2, cy},
                   {cx + side * s * 0.45, cy - s * 0.17},
                   {cx + side * s * 0.45, cy + s * 0.17}},
                  accent, kOutline, w);
    c.ellipse(cx, cy, s * 0.24, s * 0.19, main, kOutline, w);
    cairo_t* cr = c.cr();
    // A clip in cairo can be narrowed but not widened again, so the save and restore here end it
    // as soon as the stripes are drawn.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, s * 0.22, 0, 2 * std::numbers::pi);
    cairo_clip(cr);
    // Five parallel stripes rise from lower left to upper right, 0.12 * s apart. The middle one (i
    // = 0) passes through the centre and the outer ones cross its height 0.24 * s to either side.
    for (int i = -2; i <= 2; ++i)
        c.line(cx + i * s * 0.12 - s * 0.1, cy + s * 0.22, cx + i * s * 0.12 + s * 0.1,
               cy - s * 0.22, palette::white.withAlpha(0.8), s * 0.045);
    cairo_restore(cr);
}

void ThemeArt::wand(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = outlineFor(s);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.3, cy + s * 0.42);
    cairo_line_to(cr, cx + s * 0.05, cy - s * 0.05);
    Pen::setColour(cr, kOutline);
    // This dark line, wider by one outline on each side, lies under the coloured stick and shows
    // as its border: at size 200 it is 18 + 11.2 = 29.2 wide under a stick of 18.
    cairo_set_line_width(cr, s * 0.09 + 2 * w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    c.line(cx - s * 0.3, cy + s * 0.42, cx + s * 0.05, cy - s * 0.05, palette::purple.darker(0.2),
           s * 0.09);
    c.line(cx - s * 0.3, cy + s * 0.42, cx - s * 0.22, cy + s * 0.31, palette::white, s * 0.09);
    // Drawn after the stick, so the star covers the stick's upper end, which lies about 0.12 * s
    // from the star's centre.
    c.star(cx + s * 0.12, cy - s * 0.15, s * 0.3, s * 0.13, 5, main, kOutline, w, 10);
    c.smile(cx + s * 0.12, cy - s * 0.13, s * 0.12);
}

// `main` is the liquid's colour; cork and glass are fixed. The glass is painted first and the
// liquid over it, followed by bubbles and face, which would otherwise vanish under the liquid.
void ThemeArt::potion(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = outlineFor(s);
    c.roundedRect(cx - s * 0.07, cy - s * 0.46, s * 0.14, s * 0.1, 3, palette::brown, kOutline, w);
    c.roundedRect(cx - s * 0.1, cy - s * 0.38, s * 0.2, s * 0.2, 3, palette::white.withAlpha(0.9),
                  kOutline, w);
    c.circle(cx, cy + s * 0.12, s * 0.3, palette::white.withAlpha(0.9), kOutline, w);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    // The clip stops half an outline inside the bowl's edge, because a stroke lies half on each
    // side of its path; the liquid thus meets the outline without painting over it. At size 200
    // the radius is 60 - 2.8 = 57.2.
    cairo_arc(cr, cx, cy + s * 0.12, s * 0.3 - w / 2, 0, 2 * std::numbers::pi);
    cairo_clip(cr);
    cairo_new_path(cr);
    // The rectangle is wider and deeper than the bowl and the clip trims it. Just its top edge
    // matters: it sets the liquid's level, 0.08 * s above the middle of the bowl.
    cairo_rectangle(cr, cx - s * 0.4, cy + s * 0.04, s * 0.8, s * 0.5);
    Pen::setColour(cr, main);
    cairo_fill(cr);
    cairo_restore(cr);
    c.circle(cx - s * 0.1, cy + s * 0.16, s * 0.05, palette::white.withAlpha(0.8), kOutline, 0);
    c.circle(cx + s * 0.08, cy + s * 0.24, s * 0.035, palette::white.withAlpha(0.8), kOutline, 0);
    c.smile(cx, cy + s * 0.18, s * 0.16);
}

// The stand goes first and the ball sinks into it: the stand's top is 0.25 * s below the centre
// and the ball reaches 0.29 * s. The lighter inner disc shares the ball's centre and serves as its
// glow.
void ThemeArt::crystalBall(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = outlineFor(s);
    c.polygon({{cx - s * 0.3, cy + s * 0.45},
               {cx - s * 0.2, cy + s * 0.25},
               {cx + s * 0.2, cy + s * 0.25},
               {cx + s * 0.3, cy + s * 0.45}},
              palette::brown, kOutline, w);
    c.circle(cx, cy - s * 0.05, s * 0.34, main, kOutline, w);
    c.circle(cx, cy - s * 0.05, s * 0.22, main.lighter(0.35), kOutline, 0);
    c.star(cx + s * 0.05, cy - s * 0.08, s * 0.1, s * 0.045, 4, palette::white, kOutline, 0);
    c.ellipse(cx - s * 0.16, cy - s * 0.22, s * 0.07, s * 0.1, palette::white.withAlpha(0.8),
              kOutline, 0);
}

// `main` colours the brew and, lightened, the bubbles; the pot takes its colour from the house
// outline. The bubbles come first so that the brew covers their lower parts and they seem to rise
// from it.
void ThemeArt::cauldron(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = outlineFor(s);
    Pen::blob(c,
              {{cx - s * 0.15, cy - s * 0.12},
               {cx + s * 0.05, cy - s * 0.18},
               {cx + s * 0.2, cy - s * 0.1}},
              {s * 0.08, s * 0.1, s * 0.07}, main.lighter(0.3), w * 0.8);
    c.ellipse(cx, cy + s * 0.15, s * 0.38, s * 0.3, palette::outline.lighter(0.2), kOutline, w);
    // The brew's surface is as wide as the pot and reaches from 0.17 * s above the centre to 0.01
    // * s below it, which hides the pot's rounded top at 0.15 * s and makes it look open.
    c.ellipse(cx, cy - s * 0.08, s * 0.38, s * 0.09, main, kOutline, w);
    c.roundedRect(cx - s * 0.32, cy + s * 0.38, s * 0.1, s * 0.08, 2, palette::outline, kOutline,
                  w);
    c.roundedRect(cx + s * 0.22, cy + s * 0.38, s * 0.1, s * 0.08, 2, palette::outline, kOutline,
                  w);
    eyes(c, cx, cy + s * 0.14, s * 0.12, s * 0.05);
}

// `main` is the hull and `accent` the fins. The fins start 0.1 * s from the middle, inside the
// hull, which is about 0.15 * s in half width at its widest; it is drawn after them and covers the
// joins.
void ThemeArt::rocket(Canvas& c, double cx, double cy, double s, Colour main, Colour accent) {
    const double w = outlineFor(s);
    cairo_t* cr = c.cr();
    // Flame first, so the body covers its top.
    c.polygon({{cx - s * 0.09, cy + s * 0.3}, {cx, cy + s * 0.5}, {cx + s * 0.09, cy + s * 0.3}},
              palette::orange, kOutline, w);
    c.polygon({{cx - s * 0.05, cy + s * 0.3}, {cx, cy + s * 0.42}, {cx + s * 0.05, cy + s * 0.3}},
              palette::yellow, kOutline, 0);
    for (double side : {-1.0, 1.0})
        c.polygon({{cx + side * s * 0.1, cy + s * 0.05},
                   {cx + side * s * 0.24, cy + s * 0.3},
                   {cx + side * s * 0.1, cy + s * 0.3}},
                  accent, kOutline, w);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - s * 0.46);
    cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.3, cx + s * 0.16, cy + s * 0.1, cx + s * 0.12,
                   cy + s * 0.32);
    cairo_line_to(cr, cx - s * 0.12, cy + s * 0.32);
    // The left side repeats the right one with x mirrored and the control points in reverse order,
    // because the path now runs from the tail to the nose. A change to one curve must be made to
    // the other, or the hull turns lopsided.
    cairo_curve_to(cr, cx - s * 0.16, cy + s * 0.1, cx - s * 0.2, cy - s * 0.3, cx, cy - s * 0.46);
    cairo_close_path(cr);
    Pen::fillStroke(cr, main, w);
    c.circle(cx, cy - s * 0.1, s * 0.085, palette::sky.lighter(0.4), kOutline, w);
    c.circle(cx - s * 0.025, cy - s * 0.125, s * 0.025, palette::white, kOutline, 0);
}

// The ring is painted twice: whole and behind the planet first, then its lower part again over the
// planet. The smile comes after both, so the ring does not cross it.
void ThemeArt::planet(Canvas& c, double cx, double cy, double s, Colour main, Colour ring) {
    const double w = outlineFor(s);
    c.ellipse(cx, cy, s * 0.48, s * 0.13, ring, kOutline, w);
    c.circle(cx, cy, s * 0.28, main, kOutline, w);
    c.circle(cx - s * 0.1, cy - s * 0.1, s * 0.05, main.darker(0.12), kOutline, 0);
    c.circle(cx + s * 0.08, cy + s * 0.12, s * 0.04, main.darker(0.12), kOutline, 0);
    // The front half of the ring passes in front of the planet.
    cairo_t* cr = c.cr();
    // This outer save holds the clip, which keeps the second ring to the area below cy + 0.02 * s,
    // so the upper part stays hidden behind the planet.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - s, cy + s * 0.02, 2 * s, s);
    cairo_clip(cr);
    cairo_new_path(cr);
    // The inner save squashes a circle into an ellipse with the ring's proportions. It is restored
    // before the stroke: the path keeps its shape, but the line width is then applied unscaled, so
    // the band is not thinned along with the height.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, 0.13 / 0.48);
    cairo_arc(cr, 0, 0, s * 0.48 - s * 0.05, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    Pen::setColour(cr, ring);
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke(cr);
    cairo_restore(cr);
    c.smile(cx, cy - s * 0.04, s * 0.2);
}

// Sea and land have fixed colours. The land is two groups of merged circles, placed by the globe's
// radius, and the smile is drawn after the clip has ended.
void ThemeArt::earth(Canvas& c, double cx, double cy, double s) {
    const double w = outlineFor(s), r = s * 0.42;
    c.circle(cx, cy, r, palette::sky, kOutline, w);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    // The radius leaves out the inner half of the globe's outline, so land cannot paint over it:
    // at size 200, 84 - 2.8 = 81.2.
    cairo_arc(cr, cx, cy, r - w / 2, 0, 2 * std::numbers::pi);
    cairo_clip(cr);
    Pen::blob(c,
              {{cx - r * 0.4, cy - r * 0.3},
               {cx - r * 0.15, cy - r * 0.45},
               {cx - r * 0.5, cy + r * 0.1}},
              {r * 0.3, r * 0.25, r * 0.22}, palette::green, w * 0.6);
    Pen::blob(c, {{cx + r * 0.45, cy + r * 0.35}, {cx + r * 0.2, cy + r * 0.55}},
              {r * 0.3, r * 0.22}, palette::green, w * 0.6);
    cairo_restore(cr);
    c.smile(cx + r * 0.05, cy + r * 0.05, r * 0.5);
}

// The layers go beam, dome, pilot, hull, lights. The hull comes late because it hides the lower
// part of the dome and the top of the beam, which starts at 0.1 * s below the centre while the
// hull reaches 0.18 * s.
void ThemeArt::ufo(Canvas& c, double cx, double cy, double s, Colour main, Colour accent) {
    const double w = outlineFor(s);
    c.polygon({{cx - s * 0.12, cy + s * 0.1},
               {cx - s * 0.22, cy + s * 0.45},
               {cx + s * 0.22, cy + s * 0.45},
               {cx + s * 0.12, cy + s * 0.1}},
              palette::yellow.lighter(0.6).withAlpha(0.55), kOutline, 0);
    c.ellipse(cx, cy - s * 0.08, s * 0.2, s * 0.2, palette::sky.lighter(0.5), kOutline, w);
    // The little green pilot in the dome.
    c.circle(cx, cy - s * 0.08, s * 0.11, palette::green, kOutline, w * 0.8);
    eyes(c, cx, cy - s * 0.1, s * 0.045, s * 0.025);
    c.line(cx - s * 0.05, cy - s * 0.18, cx - s * 0.08, cy - s * 0.25, kOutline, w * 0.7);
    c.line(cx + s * 0.05, cy - s * 0.18, cx + s * 0.08, cy - s * 0.25, kOutline, w * 0.7);
    c.ellipse(cx, cy + s * 0.05, s * 0.46, s * 0.13, main, kOutline, w);
    // Five lights 0.16 * s apart; the outer ones lie 0.32 * s from the middle, well within the
    // hull's half width of 0.46 * s.
    for (int i = -2; i <= 2; ++i)
        c.circle(cx + i * s * 0.16, cy + s * 0.06, s * 0.035, accent, kOutline, w * 0.6);
}

}  // namespace content
