/*
 * Draws one sticker character, centred on a point and scaled by a size. draw() first offers the
 * kind to drawAnimal, which paints it with this file's own shapes and returns true, or returns
 * false so that drawBorrowed takes the picture from ThemeArt and adds a face to some kinds.
 * Measures in the animal methods are fractions of the size around the centre, with rows growing
 * downwards, so a figure scales as a whole. Order matters throughout: later shapes cover earlier
 * ones, which is how limbs get tucked behind bodies. Fine details use thinner multiples of the
 * outline width from penFor.
 */
#include "content/stickers/StickerArt.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/toolkit/Pen.h"
#include "content/toolkit/ThemeArt.h"

namespace content {

namespace {

const Colour kInk = palette::outline;

// The outline is 3 percent of the size but at least 2.5, so small stickers keep a visible edge:
// size 100 gives 3, size 60 would give 1.8 and gets 2.5. The minimum applies below about 83.
double penFor(double s) {
    return std::max(2.5, s * 0.03);
}

// Draws just a mouth, in ink. Figures that use it bring their own eyes, and a dark head has to be
// lighter than the ink for the mouth to show.
void grin(Canvas& c, double cx, double cy, double r, double width) {
    cairo_t* cr = c.cr();
    // Without a new path, cairo would join a point left from earlier drawing to the start of the
    // arc by a straight line.
    cairo_new_path(cr);
    // Rows grow downwards, so angles from 0.15 to 0.85 pi, 27 to 153 degrees, run through the
    // lower half of the circle and the mouth curves up at its ends.
    cairo_arc(cr, cx, cy, r, std::numbers::pi * 0.15, std::numbers::pi * 0.85);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 1);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Four short legs under a body, front pair and back pair.
void legs(Canvas& c, double cx, double top, double spread, double s, Colour colour) {
    // `spread` is a fraction of s, while cx and top are canvas positions. With a spread of 0.25
    // the legs are centred at -0.25, -0.1375, 0.1375 and 0.25 sizes from cx. Callers draw the legs
    // before the body so that it covers their tops.
    for (double x : {-spread, -spread * 0.55, spread * 0.55, spread})
        c.roundedRect(cx + x * s - s * 0.05, top, s * 0.1, s * 0.2, s * 0.04, colour, kInk,
                      penFor(s));
}

ThemeArt::Kind borrowedKind(StickerArt::Kind kind) {
    using K = StickerArt::Kind;
    switch (kind) {
        case K::Sun:
            return ThemeArt::Kind::Sun;
        case K::Moon:
            return ThemeArt::Kind::Moon;
        case K::Star:
            return ThemeArt::Kind::Star;
        case K::Cloud:
            return ThemeArt::Kind::Cloud;
        case K::Balloon:
            return ThemeArt::Kind::Balloon;
        case K::Flower:
            return ThemeArt::Kind::Flower;
        case K::Tree:
            return ThemeArt::Kind::Tree;
        case K::Pumpkin:
            return ThemeArt::Kind::Pumpkin;
        case K::Ghost:
            return ThemeArt::Kind::Ghost;
        case K::Bat:
            return ThemeArt::Kind::Bat;
        case K::Rocket:
            return ThemeArt::Kind::Rocket;
        case K::Planet:
            return ThemeArt::Kind::Planet;
        case K::Ufo:
            return ThemeArt::Kind::Ufo;
        // A starfish is ThemeArt's star; its colours and the smile from drawBorrowed are what this
        // file adds.
        case K::Starfish:
            return ThemeArt::Kind::Star;
        case K::Earth:
            return ThemeArt::Kind::Earth;
        // Candy arrives here too, having no case of its own. A new kind that is handled neither
        // here nor in drawAnimal would also come out as a candy, but without the smile.
        default:
            return ThemeArt::Kind::Candy;
    }
}

}  // namespace

void StickerArt::draw(Canvas& c, Kind kind, double cx, double cy, double size, Colour main,
                      Colour accent) {
    // The figures set line widths, caps, joins and colours directly on the cairo context. Saving
    // and restoring around them keeps those settings from leaking into what the caller draws next.
    cairo_save(c.cr());
    if (!drawAnimal(c, kind, cx, cy, size, main, accent))
        drawBorrowed(c, kind, cx, cy, size, main, accent);
    cairo_restore(c.cr());
}

// The borrowed things get a face where they have none, so that every sticker is a character.
void StickerArt::drawBorrowed(Canvas& c, Kind kind, double cx, double cy, double s, Colour main,
                              Colour accent) {
    // The picture has to come first, as the face is laid on top of it.
    ThemeArt::draw(c, borrowedKind(kind), cx, cy, s, main, accent);
    switch (kind) {
        case Kind::Star:
        case Kind::Starfish:
            c.smile(cx, cy + s * 0.04, s * 0.22);
            break;
        case Kind::Cloud:
            c.smile(cx, cy + s * 0.02, s * 0.22);
            break;
        case Kind::Balloon:
            c.smile(cx, cy - s * 0.1, s * 0.2);
            break;
        case Kind::Flower:
            // The flower's smile is the smallest of the group, 0.11 sizes against 0.17 to 0.22 for
            // the others, and it sits above the centre.
            c.smile(cx, cy - s * 0.1, s * 0.11);
            break;
        case Kind::Tree:
            c.smile(cx, cy - s * 0.06, s * 0.2);
            break;
        case Kind::Planet:
            c.smile(cx, cy - s * 0.02, s * 0.2);
            break;
        case Kind::Candy:
            c.smile(cx, cy, s * 0.17);
            break;
        // The remaining kinds, such as Sun or Ghost, stay as ThemeArt draws them.
        default:
            break;
    }
}

// The result tells draw() whether anything was painted, so a case must return true after drawing,
// or a borrowed picture would land on top. Some figures have fixed colours: cow, pig, sheep, bee
// and penguin take neither main nor accent, and the snowman takes just the accent.
bool StickerArt::drawAnimal(Canvas& c, Kind kind, double cx, double cy, double s, Colour main,
                            Colour accent) {
    switch (kind) {
        case Kind::Fish:
            fish(c, cx, cy, s, main, accent);
            return true;
        case Kind::Bird:
            bird(c, cx, cy, s, main, accent);
            return true;
        case Kind::Crab:
            crab(c, cx, cy, s, main);
            return true;
        case Kind::Octopus:
            octopus(c, cx, cy, s, main);
            return true;
        case Kind::Turtle:
            turtle(c, cx, cy, s, main, accent);
            return true;
        case Kind::Jellyfish:
            jellyfish(c, cx, cy, s, main);
            return true;
        case Kind::Cow:
            cow(c, cx, cy, s);
            return true;
        case Kind::Pig:
            pig(c, cx, cy, s);
            return true;
        case Kind::Sheep:
            sheep(c, cx, cy, s);
            return true;
        case Kind::Chick:
            chick(c, cx, cy, s, main);
            return true;
        case Kind::Frog:
            frog(c, cx, cy, s, main);
            return true;
        case Kind::Duck:
            duck(c, cx, cy, s, main);
            return true;
        case Kind::Butterfly:
            butterfly(c, cx, cy, s, main, accent);
            return true;
        case Kind::Ladybug:
            ladybug(c, cx, cy, s, main);
            return true;
        case Kind::Bee:
            bee(c, cx, cy, s);
            return true;
        case Kind::Snail:
            snail(c, cx, cy, s, main, accent);
            return true;
        case Kind::Bunny:
            bunny(c, cx, cy, s, main);
            return true;
        case Kind::Penguin:
            penguin(c, cx, cy, s);
            return true;
        case Kind::Snowman:
            snowman(c, cx, cy, s, accent);
            return true;
        case Kind::Car:
            car(c, cx, cy, s, main);
            return true;
        case Kind::Whale:
            whale(c, cx, cy, s, main);
            return true;
        default:
            return false;
    }
}

void StickerArt::fish(Canvas& c, double cx, double cy, double s, Colour main, Colour accent) {
    const double w = penFor(s);
    // Tail and back fin go down before the body. The tail's tip at -0.22 lies inside the body,
    // which reaches to -0.34, so the oval hides the join.
    c.polygon({{cx - s * 0.22, cy}, {cx - s * 0.47, cy - s * 0.2}, {cx - s * 0.47, cy + s * 0.2}},
              accent, kInk, w);
    c.polygon({{cx - s * 0.1, cy - s * 0.2},
               {cx + s * 0.05, cy - s * 0.36},
               {cx + s * 0.15, cy - s * 0.18}},
              accent, kInk, w);
    c.ellipse(cx, cy, s * 0.34, s * 0.25, main, kInk, w);
    // The lighter patch has no outline, so it reads as shading on the body and not as a separate
    // part.
    c.ellipse(cx - s * 0.08, cy + s * 0.08, s * 0.1, s * 0.06, main.lighter(0.4), kInk, 0);
    Pen::dotEyes(c, cx + s * 0.14, cy - s * 0.05, s * 0.07, s * 0.045);
    grin(c, cx + s * 0.16, cy + s * 0.02, s * 0.07, w * 0.9);
}

void StickerArt::bird(Canvas& c, double cx, double cy, double s, Colour main, Colour accent) {
    const double w = penFor(s);
    c.polygon({{cx - s * 0.25, cy}, {cx - s * 0.46, cy - s * 0.14}, {cx - s * 0.44, cy + s * 0.08}},
              main.darker(0.15), kInk, w);
    c.circle(cx, cy + s * 0.02, s * 0.3, main, kInk, w);
    c.ellipse(cx, cy + s * 0.13, s * 0.18, s * 0.13, palette::cream, kInk, 0);
    // The beak follows the body because its base at 0.26 lies inside the circle of radius 0.3;
    // drawn earlier, it would lose its root behind the body.
    c.polygon({{cx + s * 0.26, cy - s * 0.06}, {cx + s * 0.45, cy}, {cx + s * 0.26, cy + s * 0.07}},
              palette::orange, kInk, w);
    c.ellipse(cx - s * 0.1, cy + s * 0.02, s * 0.16, s * 0.1, accent, kInk, w);
    c.smile(cx + s * 0.06, cy - s * 0.05, s * 0.2);
}

void StickerArt::crab(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = penFor(s);
    // Multiplying the sideways offsets by -1 and 1 mirrors the legs, claws and eyes, so an edit
    // here changes both sides alike.
    for (double side : {-1.0, 1.0}) {
        for (int i = 0; i < 3; ++i)
            c.ellipse(cx + side * s * (0.3 + i * 0.03), cy + s * (0.12 + i * 0.07), s * 0.1,
                      s * 0.035, main.darker(0.12), kInk, w * 0.8);
        // An arm is a wide ink line with a narrower coloured one over it: 3 w less 1.2 w leaves a
        // rim of 0.9 w on either side. For size 100 that is 9, 3.6 and 2.7.
        c.line(cx + side * s * 0.2, cy - s * 0.02, cx + side * s * 0.35, cy - s * 0.2, kInk, w * 3);
        c.line(cx + side * s * 0.2, cy - s * 0.02, cx + side * s * 0.35, cy - s * 0.2, main,
               w * 1.2);
        c.circle(cx + side * s * 0.37, cy - s * 0.25, s * 0.11, main, kInk, w);
        // The lighter wedge starts at the claw's centre and widens past its upper edge, which
        // makes the claw look open.
        c.polygon({{cx + side * s * 0.37, cy - s * 0.25},
                   {cx + side * s * 0.3, cy - s * 0.4},
                   {cx + side * s * 0.44, cy - s * 0.38}},
                  main.lighter(0.3), kInk, w * 0.7);
        c.line(cx + side * s * 0.1, cy - s * 0.1, cx + side * s * 0.12, cy - s * 0.28, kInk, w);
        c.circle(cx + side * s * 0.12, cy - s * 0.3, s * 0.06, palette::white, kInk, w * 0.8);
        // The pupil sits at 0.125 and the white of the eye at 0.12, so the crab looks slightly
        // outwards on both sides.
        c.circle(cx + side * s * 0.125, cy - s * 0.3, s * 0.03, kInk, kInk, 0);
    }
    // The body comes after the loop to cover the inner ends of the arms and eye stalks.
    c.ellipse(cx, cy + s * 0.06, s * 0.28, s * 0.19, main, kInk, w);
    grin(c, cx, cy + s * 0.04, s * 0.09, w);
    c.ellipse(cx - s * 0.16, cy + s * 0.1, s * 0.05, s * 0.03, palette::pink.withAlpha(0.8), kInk,
              0);
    c.ellipse(cx + s * 0.16, cy + s * 0.1, s * 0.05, s * 0.03, palette::pink.withAlpha(0.8), kInk,
              0);
}

void StickerArt::octopus(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = penFor(s);
    for (int i = 0; i < 5; ++i) {
        // The arms are 0.11 apart here and the next line adds 0.03 a step, so their centres lie
        // 0.14 apart, from -0.28 to 0.28. With a width of 0.13 they nearly touch.
        const double x = cx + (i - 2) * s * 0.11;
        c.ellipse(x + (i - 2) * s * 0.03, cy + s * 0.25, s * 0.065, s * 0.2, main.darker(0.1), kInk,
                  w);
    }
    // The head is painted over the arms so that they seem to hang from beneath it.
    c.ellipse(cx, cy - s * 0.06, s * 0.3, s * 0.3, main, kInk, w);
    c.smile(cx, cy - s * 0.04, s * 0.25);
}

void StickerArt::turtle(Canvas& c, double cx, double cy, double s, Colour main, Colour accent) {
    const double w = penFor(s);
    legs(c, cx - s * 0.02, cy + s * 0.08, 0.25, s, palette::green.lighter(0.2));
    // The head starts at 0.19 and the shell ends at 0.30, so the shell drawn afterwards overlaps
    // the neck side.
    c.circle(cx + s * 0.33, cy - s * 0.02, s * 0.14, palette::green.lighter(0.2), kInk, w);
    c.smile(cx + s * 0.35, cy - s * 0.02, s * 0.13);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // From pi to 2 pi the arc runs over the top, since rows grow downwards. Closing the path adds
    // the flat lower edge at cy + 0.12 s.
    cairo_arc(cr, cx - s * 0.02, cy + s * 0.12, s * 0.32, std::numbers::pi, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, main.r, main.g, main.b, 1);
    // The fill keeps the path, because the outline below strokes the same shape.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 1);
    cairo_set_line_width(cr, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The outer plates sit lower to follow the dome: at -0.17 the row moves down by 0.051 sizes,
    // at 0 not at all.
    for (double x : {-0.17, 0.0, 0.15})
        c.circle(cx + x * s, cy - s * 0.02 + std::abs(x) * s * 0.3, s * 0.065, accent, kInk,
                 w * 0.7);
}

void StickerArt::jellyfish(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = penFor(s);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 4; ++i) {
        // Subtracting 1.5 centres the four tentacles on the body, at -0.18, -0.06, 0.06 and 0.18
        // sizes.
        const double x = cx + (i - 1.5) * s * 0.12;
        cairo_new_path(cr);
        // The tentacles start at 0.05, just above the bell's flat edge at 0.06, so the bell
        // painted afterwards hides their upper ends.
        cairo_move_to(cr, x, cy + s * 0.05);
        cairo_curve_to(cr, x - s * 0.08, cy + s * 0.18, x + s * 0.08, cy + s * 0.3, x,
                       cy + s * 0.45);
        cairo_set_source_rgba(cr, main.darker(0.2).r, main.darker(0.2).g, main.darker(0.2).b, 1);
        cairo_set_line_width(cr, w * 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + s * 0.06, s * 0.32, std::numbers::pi, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, main.r, main.g, main.b, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 1);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
    c.smile(cx, cy - s * 0.06, s * 0.22);
}

void StickerArt::cow(Canvas& c, double cx, double cy, double s) {
    const double w = penFor(s);
    // The legs are white like the body; their outlines keep them apart from it. They reach from
    // 0.14 to 0.34 while the body ends at 0.24, which leaves 0.1 sizes of leg in view.
    legs(c, cx - s * 0.08, cy + s * 0.14, 0.26, s, palette::white);
    c.roundedRect(cx - s * 0.4, cy - s * 0.1, s * 0.62, s * 0.34, s * 0.15, palette::white, kInk,
                  w);
    c.ellipse(cx - s * 0.2, cy + s * 0.02, s * 0.08, s * 0.06, kInk, kInk, 0);
    c.ellipse(cx, cy + s * 0.1, s * 0.06, s * 0.05, kInk, kInk, 0);
    // The ears come before the head, which covers their inner halves; the head in turn overlaps
    // the front of the body.
    for (double side : {-1.0, 1.0})
        c.ellipse(cx + s * 0.28 + side * s * 0.17, cy - s * 0.24, s * 0.08, s * 0.045,
                  palette::white, kInk, w);
    c.circle(cx + s * 0.28, cy - s * 0.12, s * 0.19, palette::white, kInk, w);
    // The muzzle is laid over the lower part of the head, and the face is then set above the
    // head's centre to leave room for it.
    c.ellipse(cx + s * 0.28, cy - s * 0.0, s * 0.14, s * 0.08, palette::pink, kInk, w);
    c.smile(cx + s * 0.28, cy - s * 0.17, s * 0.15);
}

void StickerArt::pig(Canvas& c, double cx, double cy, double s) {
    const double w = penFor(s);
    const Colour pink = palette::pink.lighter(0.3);
    legs(c, cx - s * 0.06, cy + s * 0.14, 0.24, s, pink);
    c.ellipse(cx - s * 0.06, cy + s * 0.06, s * 0.32, s * 0.2, pink, kInk, w);
    // The ear's corner nearest the head lies within the head's circle, so the head has to be drawn
    // after the ears to cover it.
    for (double side : {-1.0, 1.0})
        c.polygon({{cx + s * 0.26 + side * s * 0.08, cy - s * 0.26},
                   {cx + s * 0.26 + side * s * 0.17, cy - s * 0.36},
                   {cx + s * 0.26 + side * s * 0.17, cy - s * 0.2}},
                  pink, kInk, w);
    c.circle(cx + s * 0.26, cy - s * 0.1, s * 0.19, pink, kInk, w);
    c.smile(cx + s * 0.26, cy - s * 0.14, s * 0.16);
    // The snout is the last shape so that no part of the face runs across it.
    c.ellipse(cx + s * 0.26, cy - s * 0.03, s * 0.08, s * 0.05, palette::pink, kInk, w * 0.8);
}

void StickerArt::sheep(Canvas& c, double cx, double cy, double s) {
    const double w = penFor(s);
    legs(c, cx - s * 0.06, cy + s * 0.12, 0.22, s, kInk.lighter(0.3));
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 6; ++i) {
            // Six tufts of wool stand 60 degrees apart on a flat oval, 0.2 sizes wide and 0.12
            // high from its centre.
            const double a = i * std::numbers::pi / 3;
            c.circle(cx - s * 0.06 + std::cos(a) * s * 0.2, cy + std::sin(a) * s * 0.12, s * 0.14,
                     pass == 0 ? kInk : palette::white, kInk, 0);
        }
    // Four of the tufts are about 0.144 sizes from the centre but have a radius of 0.14, so the
    // middle would stay open without this circle.
    c.circle(cx - s * 0.06, cy, s * 0.19, palette::white, kInk, 0);
    // The head is lighter than the ink, since grin draws the mouth in plain ink.
    c.ellipse(cx + s * 0.28, cy - s * 0.12, s * 0.15, s * 0.17, kInk.lighter(0.35), kInk, w);
    Pen::dotEyes(c, cx + s * 0.28, cy - s * 0.15, s * 0.06, s * 0.035);
    c.circle(cx + s * 0.28, cy - s * 0.26, s * 0.07, palette::white, kInk, w * 0.7);
    grin(c, cx + s * 0.28, cy - s * 0.07, s * 0.05, w * 0.8);
}

void StickerArt::chick(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = penFor(s);
    // The feet begin at 0.3, inside the body that reaches down to 0.37, so the body must follow
    // them to hide the upper ends.
    for (double side : {-1.0, 1.0})
        c.line(cx + side * s * 0.1, cy + s * 0.3, cx + side * s * 0.1, cy + s * 0.42,
               palette::orange, w * 1.5);
    c.circle(cx, cy + s * 0.05, s * 0.32, main, kInk, w);
    c.ellipse(cx - s * 0.26, cy + s * 0.1, s * 0.08, s * 0.13, main.darker(0.1), kInk, w);
    c.polygon({{cx - s * 0.07, cy + s * 0.02}, {cx + s * 0.07, cy + s * 0.02}, {cx, cy + s * 0.12}},
              palette::orange, kInk, w);
    c.smile(cx, cy - s * 0.02, s * 0.28);
    // The tuft's base at 0.26 above the centre lies just inside the body, whose top is at 0.27, so
    // no gap opens between them.
    c.polygon({{cx - s * 0.04, cy - s * 0.26}, {cx, cy - s * 0.38}, {cx + s * 0.05, cy - s * 0.26}},
              main, kInk, w);
}

void StickerArt::frog(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = penFor(s);
    for (double side : {-1.0, 1.0})
        c.ellipse(cx + side * s * 0.26, cy + s * 0.26, s * 0.15, s * 0.07, main.darker(0.15), kInk,
                  w);
    c.ellipse(cx, cy + s * 0.08, s * 0.38, s * 0.24, main, kInk, w);
    // The eye bumps follow the body and overlap its upper edge, so they stand out in front of it.
    // Bump, white and pupil must keep this order, as each is smaller than the one before.
    for (double side : {-1.0, 1.0}) {
        c.circle(cx + side * s * 0.18, cy - s * 0.16, s * 0.12, main, kInk, w);
        c.circle(cx + side * s * 0.18, cy - s * 0.16, s * 0.07, palette::white, kInk, w * 0.7);
        c.circle(cx + side * s * 0.19, cy - s * 0.16, s * 0.04, kInk, kInk, 0);
    }
    // The eyes are already built from circles above, so the frog needs just a mouth.
    grin(c, cx, cy + s * 0.02, s * 0.2, w * 1.2);
    c.ellipse(cx - s * 0.25, cy + s * 0.08, s * 0.06, s * 0.035, palette::pink.withAlpha(0.8), kInk,
              0);
    c.ellipse(cx + s * 0.25, cy + s * 0.08, s * 0.06, s * 0.035, palette::pink.withAlpha(0.8), kInk,
              0);
}

void StickerArt::duck(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = penFor(s);
    c.ellipse(cx - s * 0.06, cy + s * 0.14, s * 0.36, s * 0.2, main, kInk, w);
    c.polygon({{cx - s * 0.36, cy + s * 0.06},
               {cx - s * 0.48, cy - s * 0.04},
               {cx - s * 0.4, cy + s * 0.16}},
              main, kInk, w);
    c.ellipse(cx - s * 0.1, cy + s * 0.12, s * 0.16, s * 0.09, main.darker(0.1), kInk, w);
    // The head covers part of the body, and the bill after it crosses the head's outline: it
    // starts at 0.3 while the head reaches to 0.4.
    c.circle(cx + s * 0.2, cy - s * 0.14, s * 0.2, main, kInk, w);
    c.ellipse(cx + s * 0.4, cy - s * 0.08, s * 0.1, s * 0.05, palette::orange, kInk, w);
    c.smile(cx + s * 0.18, cy - s * 0.16, s * 0.17);
}

void StickerArt::butterfly(Canvas& c, double cx, double cy, double s, Colour main, Colour accent) {
    const double w = penFor(s);
    for (double side : {-1.0, 1.0}) {
        // The wings reach in to 0.02 and 0.05 sizes from the middle; the body, 0.07 wide to either
        // side, is drawn after the loop and hides those inner edges.
        c.ellipse(cx + side * s * 0.24, cy - s * 0.12, s * 0.22, s * 0.2, main, kInk, w);
        c.ellipse(cx + side * s * 0.2, cy + s * 0.17, s * 0.15, s * 0.14, accent, kInk, w);
        c.circle(cx + side * s * 0.26, cy - s * 0.13, s * 0.07, accent.lighter(0.4), kInk, w * 0.7);
        // The antennae start at 0.28 above the centre, below the head's top at 0.32, so the head
        // covers where they begin.
        c.line(cx + side * s * 0.03, cy - s * 0.28, cx + side * s * 0.12, cy - s * 0.42, kInk, w);
        c.circle(cx + side * s * 0.12, cy - s * 0.42, s * 0.03, kInk, kInk, 0);
    }
    c.ellipse(cx, cy + s * 0.05, s * 0.07, s * 0.28, palette::purple.darker(0.2), kInk, w);
    c.circle(cx, cy - s * 0.22, s * 0.1, palette::purple.darker(0.2), kInk, w);
    // The head is small and dark, so the face is just two white dots.
    c.circle(cx - s * 0.035, cy - s * 0.23, s * 0.02, palette::white, kInk, 0);
    c.circle(cx + s * 0.035, cy - s * 0.23, s * 0.02, palette::white, kInk, 0);
}

void StickerArt::ladybug(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = penFor(s);
    // The legs fan out slightly: inner ends are 0.12 apart and outer ends 0.14, so the first drops
    // by 0.02 and the last by 0.06. The body covers the inner ends.
    for (double side : {-1.0, 1.0})
        for (int i = 0; i < 3; ++i)
            c.line(cx + side * s * 0.2, cy - s * 0.02 + i * s * 0.12, cx + side * s * 0.38,
                   cy + i * s * 0.14, kInk, w * 1.3);
    c.circle(cx, cy + s * 0.08, s * 0.3, main, kInk, w);
    // The line between the wing cases follows the body's full height, 0.58 of its 0.6, and the
    // head drawn later hides its upper part.
    c.line(cx, cy - s * 0.2, cx, cy + s * 0.38, kInk, w);
    // The points hold offsets in fractions of the size, not canvas positions.
    for (const Point& p :
         {Point{-0.14, 0.02}, Point{0.15, 0.0}, Point{-0.12, 0.22}, Point{0.13, 0.2}})
        c.circle(cx + p.x * s, cy + p.y * s, s * 0.055, kInk, kInk, 0);
    // The head is lighter than plain ink so that the mouth from grin can be seen on it.
    c.circle(cx, cy - s * 0.22, s * 0.17, kInk.lighter(0.25), kInk, w);
    Pen::dotEyes(c, cx, cy - s * 0.25, s * 0.07, s * 0.04);
    grin(c, cx, cy - s * 0.22, s * 0.06, w * 0.9);
}

void StickerArt::bee(Canvas& c, double cx, double cy, double s) {
    const double w = penFor(s);
    for (double side : {-1.0, 1.0})
        c.ellipse(cx + side * s * 0.12, cy - s * 0.24, s * 0.12, s * 0.16,
                  palette::white.withAlpha(0.85), kInk, w);
    c.ellipse(cx, cy + s * 0.04, s * 0.36, s * 0.26, palette::yellow, kInk, w);
    // Stripes cut to the body's oval.
    cairo_t* cr = c.cr();
    // This save is just for the scaling that turns a unit circle into the body's oval. Restoring
    // drops the scaling but keeps the path, because cairo's path is not part of the saved state,
    // and the clip below uses it.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_translate(cr, cx, cy + s * 0.04);
    cairo_scale(cr, s * 0.36, s * 0.26);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    // The second save limits the clip to the stripes. Without its restore, the sting and the face
    // would be cut to the oval as well.
    cairo_save(cr);
    cairo_clip(cr);
    // The stripes run from 0.3 above the centre to 0.4 below, past the body's -0.22 and 0.30, so
    // the clip gives their ends the body's curve. Both lie left of or around the middle, which
    // leaves the right side for the face.
    for (double x : {-0.2, -0.06})
        c.roundedRect(cx + x * s, cy - s * 0.3, s * 0.07, s * 0.7, 0, kInk, kInk, 0);
    cairo_restore(cr);
    c.polygon({{cx - s * 0.36, cy + s * 0.02},
               {cx - s * 0.47, cy + s * 0.06},
               {cx - s * 0.36, cy + s * 0.1}},
              kInk, kInk, w);
    c.smile(cx + s * 0.15, cy + s * 0.02, s * 0.17);
}

void StickerArt::snail(Canvas& c, double cx, double cy, double s, Colour main, Colour accent) {
    const double w = penFor(s);
    c.roundedRect(cx - s * 0.42, cy + s * 0.14, s * 0.84, s * 0.16, s * 0.08, palette::skin, kInk,
                  w);
    c.roundedRect(cx + s * 0.2, cy - s * 0.16, s * 0.18, s * 0.42, s * 0.09, palette::skin, kInk,
                  w);
    // The two eye stalks begin inside the neck's top edge and lean 0.03 sizes forward.
    for (double dx : {0.24, 0.34})
        c.line(cx + dx * s, cy - s * 0.14, cx + (dx + 0.03) * s, cy - s * 0.3, kInk, w);
    c.circle(cx + s * 0.29, cy - s * 0.06, s * 0.07, palette::skin, kInk, 0);
    Pen::dotEyes(c, cx + s * 0.29, cy - s * 0.07, s * 0.04, s * 0.025);
    grin(c, cx + s * 0.29, cy - s * 0.02, s * 0.03, w * 0.7);
    // Three circles around one centre, largest first, make the shell's rings; in another order the
    // big one would hide the rest. Its right edge at 0.19 stops just short of the neck at 0.2.
    c.circle(cx - s * 0.08, cy - s * 0.02, s * 0.27, main, kInk, w);
    c.circle(cx - s * 0.08, cy - s * 0.02, s * 0.16, accent, kInk, w);
    c.circle(cx - s * 0.08, cy - s * 0.02, s * 0.06, main, kInk, w);
}

void StickerArt::bunny(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = penFor(s);
    for (double side : {-1.0, 1.0}) {
        // The ears end 0.15 above the centre and the head's top is at 0.26, so the head drawn
        // later covers their roots. The pink insides have no outline.
        c.ellipse(cx + side * s * 0.1, cy - s * 0.32, s * 0.07, s * 0.17, main, kInk, w);
        c.ellipse(cx + side * s * 0.1, cy - s * 0.31, s * 0.03, s * 0.11, palette::pink, kInk, 0);
        c.ellipse(cx + side * s * 0.14, cy + s * 0.4, s * 0.1, s * 0.05, main, kInk, w);
    }
    // The body hides the upper part of the feet, and the head then overlaps the body by 0.14
    // sizes.
    c.ellipse(cx, cy + s * 0.2, s * 0.23, s * 0.2, main, kInk, w);
    c.ellipse(cx, cy + s * 0.22, s * 0.13, s * 0.12, palette::white, kInk, 0);
    c.circle(cx, cy - s * 0.06, s * 0.2, main, kInk, w);
    c.smile(cx, cy - s * 0.06, s * 0.19);
}

void StickerArt::penguin(Canvas& c, double cx, double cy, double s) {
    const double w = penFor(s);
    const Colour coat = palette::blue.darker(0.45);
    for (double side : {-1.0, 1.0})
        c.ellipse(cx + side * s * 0.1, cy + s * 0.42, s * 0.1, s * 0.05, palette::orange, kInk, w);
    c.ellipse(cx, cy + s * 0.05, s * 0.27, s * 0.38, coat, kInk, w);
    for (double side : {-1.0, 1.0})
        c.ellipse(cx + side * s * 0.27, cy + s * 0.08, s * 0.06, s * 0.16, coat, kInk, w);
    // Belly and face patch overlap between -0.15 and -0.01. Neither has an outline, so they merge
    // into one white front without a seam.
    c.ellipse(cx, cy + s * 0.12, s * 0.18, s * 0.27, palette::white, kInk, 0);
    c.ellipse(cx, cy - s * 0.14, s * 0.17, s * 0.13, palette::white, kInk, 0);
    c.smile(cx, cy - s * 0.14, s * 0.17);
    c.polygon({{cx - s * 0.05, cy - s * 0.1}, {cx + s * 0.05, cy - s * 0.1}, {cx, cy - s * 0.03}},
              palette::orange, kInk, w * 0.8);
}

void StickerArt::snowman(Canvas& c, double cx, double cy, double s, Colour accent) {
    const double w = penFor(s);
    c.circle(cx, cy + s * 0.2, s * 0.25, palette::white, kInk, w);
    c.circle(cx, cy - s * 0.14, s * 0.18, palette::white, kInk, w);
    // The scarf lies over the seam of the two balls, which overlap between -0.05 and 0.04, and so
    // has to follow both.
    c.roundedRect(cx - s * 0.2, cy - s * 0.02, s * 0.4, s * 0.07, s * 0.03, accent, kInk, w);
    c.roundedRect(cx - s * 0.13, cy - s * 0.46, s * 0.26, s * 0.16, s * 0.02, kInk.lighter(0.15),
                  kInk, w);
    // The brim overlaps the crown by 0.01 sizes and hides the top of the head, so no snow shows
    // between head and hat.
    c.roundedRect(cx - s * 0.2, cy - s * 0.31, s * 0.4, s * 0.05, s * 0.02, kInk.lighter(0.15),
                  kInk, w);
    c.smile(cx, cy - s * 0.15, s * 0.16);
    // The nose starts at the middle of the face and points right; it follows the face in order to
    // lie on top of it.
    c.polygon({{cx, cy - s * 0.14}, {cx + s * 0.14, cy - s * 0.11}, {cx, cy - s * 0.09}},
              palette::orange, kInk, w * 0.7);
    for (double y : {0.12, 0.24})
        c.circle(cx, cy + y * s, s * 0.03, kInk, kInk, 0);
}

void StickerArt::car(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = penFor(s);
    // The cabin reaches down to the centre row and the car's body starts 0.06 above it, so the
    // body covers the cabin's lower edge.
    c.roundedRect(cx - s * 0.24, cy - s * 0.24, s * 0.4, s * 0.24, s * 0.1, main.lighter(0.2), kInk,
                  w);
    // The window fills the rear of the cabin, from -0.18 to -0.04, and leaves the front for the
    // face.
    c.roundedRect(cx - s * 0.18, cy - s * 0.19, s * 0.14, s * 0.14, s * 0.04,
                  palette::sky.lighter(0.4), kInk, w * 0.7);
    c.roundedRect(cx - s * 0.45, cy - s * 0.06, s * 0.9, s * 0.26, s * 0.1, main, kInk, w);
    for (double side : {-1.0, 1.0}) {
        // The wheels come after the body to cut into its lower edge; their centres lie just below
        // it, at 0.22 against 0.20.
        c.circle(cx + side * s * 0.26, cy + s * 0.22, s * 0.11, kInk.lighter(0.2), kInk, w);
        c.circle(cx + side * s * 0.26, cy + s * 0.22, s * 0.045, palette::grey, kInk, 0);
    }
    c.circle(cx + s * 0.4, cy + s * 0.02, s * 0.04, palette::yellow, kInk, w * 0.7);
    c.smile(cx + s * 0.12, cy - s * 0.15, s * 0.13);
}

void StickerArt::whale(Canvas& c, double cx, double cy, double s, Colour main) {
    const double w = penFor(s);
    // The water jet goes down first, as its foot touches the whale's back and the body's outline
    // should lie over it.
    c.line(cx + s * 0.1, cy - s * 0.22, cx + s * 0.1, cy - s * 0.36, palette::sky.lighter(0.3),
           w * 2);
    for (double side : {-1.0, 1.0})
        c.circle(cx + s * 0.1 + side * s * 0.07, cy - s * 0.38, s * 0.05, palette::sky.lighter(0.3),
                 kInk, w * 0.6);
    // The third point is pulled in to -0.42 between tips at -0.48, which notches the tail. The
    // first, at -0.3, lies inside the body, whose rear edge is at -0.34, so the join is hidden.
    c.polygon({{cx - s * 0.3, cy + s * 0.02},
               {cx - s * 0.48, cy - s * 0.2},
               {cx - s * 0.42, cy + s * 0.02},
               {cx - s * 0.48, cy + s * 0.16}},
              main.darker(0.1), kInk, w);
    c.ellipse(cx + s * 0.04, cy + s * 0.02, s * 0.38, s * 0.24, main, kInk, w);
    // The belly ends at 0.23, above the body's lower edge at 0.26, so a strip of the main colour
    // remains beneath it.
    c.ellipse(cx + s * 0.08, cy + s * 0.13, s * 0.26, s * 0.1, main.lighter(0.5), kInk, 0);
    c.smile(cx + s * 0.18, cy - s * 0.02, s * 0.2);
}

}  // namespace content
