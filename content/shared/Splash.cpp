/*
 * Paints the launch picture back to front on one canvas: sky, sun, clouds, hills, balloons,
 * lettered blocks, then the texts and a row of stars. Each helper draws straight onto the canvas
 * it is given, so whatever is called later covers what is already there. The cloud and hill
 * painters sit outside the unnamed namespace so that other scenes can use them too. Shapes the
 * canvas class does not offer are built as cairo paths on its context.
 */
#include "content/shared/Splash.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

namespace content::shared {

namespace {

void drawSun(Canvas& c, double cx, double cy, double r) {
    // Twelve rays, 30 degrees apart, run from 1.2 to 1.55 times the radius. For r = 62 that is
    // about 74 to 96 pixels, which leaves a gap around the disc.
    for (int i = 0; i < 12; ++i) {
        const double a = i * std::numbers::pi / 6;
        c.line(cx + std::cos(a) * r * 1.2, cy + std::sin(a) * r * 1.2, cx + std::cos(a) * r * 1.55,
               cy + std::sin(a) * r * 1.55, palette::orange, 10);
    }
    c.circle(cx, cy, r, palette::yellow, palette::outline, 5);
    c.smile(cx, cy, r);
}

void drawBalloon(Canvas& c, double cx, double cy, double r, Colour colour) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + r * 1.2);
    // The control points lie on opposite sides of cx, which bends the string into an S. It is
    // drawn before the body and the knot so that they cover its upper end.
    cairo_curve_to(cr, cx - r * 0.3, cy + r * 1.7, cx + r * 0.3, cy + r * 2.1, cx, cy + r * 2.6);
    cairo_set_source_rgba(cr, palette::outline.r, palette::outline.g, palette::outline.b, 1);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    c.ellipse(cx, cy, r, r * 1.2, colour);
    // The tip reaches up to 1.16 r, inside the body's lower edge at 1.2 r, so no gap shows between
    // knot and balloon.
    c.polygon({{cx - 7, cy + r * 1.3}, {cx + 7, cy + r * 1.3}, {cx, cy + r * 1.16}}, colour,
              palette::outline, 3);
    c.ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.2, r * 0.3, palette::white.withAlpha(0.5),
              palette::outline, 0);
}

// A toy block with a letter, the game box's building bricks.
void drawBlock(Canvas& c, double x, double y, double size, Colour colour, const char* letter) {
    c.roundedRect(x, y, size, size, size * 0.18, colour, palette::outline, 5);
    // The lighter face is inset by 0.14 on each side, since 0.14 + 0.72 + 0.14 = 1; keep that sum
    // when changing the border.
    c.roundedRect(x + size * 0.14, y + size * 0.14, size * 0.72, size * 0.72, size * 0.12,
                  colour.lighter(0.35), palette::outline, 0);
    c.text(letter, x + size / 2, y + size / 2, size * 0.55, palette::white, Font::Round,
           palette::outline, 3);
}

}  // namespace

void drawCloud(Canvas& c, double cx, double cy, double scale) {
    const double s = scale;
    // The first pass draws the four shapes with outlines. The second repeats them without,
    // painting over the lines that run through the inside, so that only the outer contour remains.
    for (int pass = 0; pass < 2; ++pass) {
        const Colour outline = palette::outline;
        const double width = pass == 0 ? 4 : 0;
        c.circle(cx - 40 * s, cy + 6 * s, 28 * s, palette::white, outline, width);
        c.circle(cx, cy - 10 * s, 40 * s, palette::white, outline, width);
        c.circle(cx + 42 * s, cy + 4 * s, 30 * s, palette::white, outline, width);
        c.roundedRect(cx - 60 * s, cy + 2 * s, 120 * s, 34 * s, 17 * s, palette::white, outline,
                      width);
    }
}

void drawHills(Canvas& c, double horizonY) {
    const double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    const Colour hills[2] = {Colour::hex(0x8fd96b), Colour::hex(0x5cbf4a)};
    for (int layer = 0; layer < 2; ++layer) {
        cairo_new_path(cr);
        // The second layer starts 60 pixels lower and is painted over the first. With a horizon of
        // 470 the back crest moves between 442 and 498 and the front one between 502 and 558, so
        // the two never cross.
        const double base = horizonY + layer * 60;
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, base);
        for (int i = 0; i <= 64; ++i) {
            const double x = w * i / 64.0;
            // Whole periods across the width, so a landscape built from it tiles side by side.
            const double y =
                base - 28 * std::sin(2 * std::numbers::pi * (x / w) * (2 + layer) + layer * 1.3);
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, hills[layer].r, hills[layer].g, hills[layer].b, 1);
        // Keeps the path, which a plain fill would clear, so that the outline below can follow the
        // same shape.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, palette::outline.r, palette::outline.g, palette::outline.b, 1);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

Canvas drawSplash() {
    Canvas c(1024, 614);
    c.verticalGradient(0, 0, 1024, 614, Colour::hex(0x6ec6ff), Colour::hex(0xd6f1ff));
    drawSun(c, 880, 120, 62);
    drawCloud(c, 160, 110, 1.1);
    drawCloud(c, 600, 70, 0.8);
    drawHills(c, 470);
    drawBalloon(c, 95, 260, 34, palette::red);
    drawBalloon(c, 160, 300, 28, palette::purple);
    drawBalloon(c, 950, 300, 32, palette::pink);

    // the title on a ribbon of toy blocks
    const char* letters[] = {"G", "A", "M", "E", "S"};
    const Colour colours[] = {palette::red, palette::orange, palette::green, palette::sky,
                              palette::purple};
    for (int i = 0; i < 5; ++i) {
        // Five blocks of 72 at a step of 82 span x = 312 to 712, centred on 512 like the title;
        // odd ones sit 10 pixels lower. A change in the number of letters needs a new start x and
        // loop limit.
        drawBlock(c, 312 + i * 82, 352 + (i % 2) * 10, 72, colours[i], letters[i]);
    }
    c.text(kAppTitle, 512, 262, 92, palette::yellow, Font::Round, palette::outline, 9);
    c.text("8 fun games to play!", 512, 520, 40, palette::white, Font::Round, palette::outline, 5);
    for (int i = 0; i < 7; ++i) {
        c.star(250 + i * 87, 585, 13, 6, 5, colours[i % 5], palette::outline, 3, i * 10);
    }
    return c;
}

}  // namespace content::shared
