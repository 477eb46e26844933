#include "content/menu/MenuDecor.h"

#include "content/shared/Splash.h"

#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>

namespace content {

namespace {

const Colour kInk = palette::outline;

}  // namespace

Canvas MenuDecor::title() {
    Canvas c(kTitleWidth, kTitleHeight);
    // The logo's centre is at (810, 90) in the window; the picture's top is 372 above its bottom.
    const double cx = 810, cy = kTitleHeight - 96;
    c.roundedRect(cx - 190, cy - 62, 380, 124, 40, palette::white.withAlpha(0.92), kInk, 5);
    const std::string word = shared::kAppTitle;
    const Colour letters[] = {palette::red,   palette::orange, palette::yellow,
                              palette::green, palette::white,  palette::teal,
                              palette::blue,  palette::purple, palette::pink};
    const double size = 64;
    double x = cx - c.textWidth(word, size) / 2;
    for (size_t i = 0; i < word.size(); ++i) {
        const std::string letter(1, word[i]);
        const double w = c.textWidth(letter, size);
        const double bob = (i % 2 ? -5 : 5);
        if (letter != " ")
            c.text(letter, x + w / 2, cy - 14 + bob, size, letters[i], Font::Round, kInk, 4);
        x += w;
    }
    c.text("8 fun games!", cx, cy + 38, 26, palette::white, Font::Round, kInk, 3);
    c.star(cx - 162, cy - 40, 18, 8, 5, palette::yellow, kInk, 3, -12);
    c.star(cx + 172, cy + 44, 16, 7, 5, palette::pink, kInk, 3, 10);
    return c;
}

Canvas MenuDecor::adPanel() {
    // Two wells where the promoted app's icon and the video button hang from the top edge.
    // The panel is centred at x 145 and the buttons at 102 and 216, each about 110 wide.
    Canvas c(264, 124);
    c.roundedRect(3, 3, 258, 118, 24, palette::yellow, kInk, 4);
    for (double x : {89.0, 203.0})
        c.roundedRect(x - 54, 10, 108, 104, 18, palette::white.withAlpha(0.85),
                      palette::orange.darker(0.1), 2);
    return c;
}

Canvas MenuDecor::setupButton() {
    Canvas c(84, 84);
    const double cx = 42, cy = 42;
    c.circle(cx, cy + 2, 38, kInk, kInk, 0);
    c.circle(cx, cy, 38, palette::sky, kInk, 4);
    // A gear: eight teeth around a ring with a hole.
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    for (int i = 0; i < 16; ++i) {
        const double a0 = i * std::numbers::pi / 8, a1 = (i + 1) * std::numbers::pi / 8;
        const double r = i % 2 == 0 ? 27 : 20;
        cairo_arc(cr, cx, cy, r, a0, a1);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, 8, 2 * std::numbers::pi, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 1);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    return c;
}

}  // namespace content
