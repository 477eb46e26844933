#include "content/spot/SpotSheet.h"

#include <cairo.h>

#include <cmath>

#include <numbers>
#include <utility>

#include "content/toolkit/Pen.h"

namespace content {

namespace {

const Colour kOutline = palette::outline;

// A magnifying glass: what the child does in this game.
void magnifier(Canvas& c, double cx, double cy, double r) {
    c.line(cx + r * 0.7, cy + r * 0.7, cx + r * 1.5, cy + r * 1.5, kOutline, r * 0.55);
    c.line(cx + r * 0.7, cy + r * 0.7, cx + r * 1.45, cy + r * 1.45, palette::brown, r * 0.32);
    c.circle(cx, cy, r, palette::sky.lighter(0.55), kOutline, 5);
    c.ellipse(cx - r * 0.3, cy - r * 0.35, r * 0.35, r * 0.18, palette::white.withAlpha(0.8),
              kOutline, 0);
}

// A flame shape: round at the bottom, a pointed tip that may lean to one side.
void flameShape(cairo_t* cr, double cx, double bottom, double w, double h, double lean) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + lean, bottom - h);
    cairo_curve_to(cr, cx + w * 0.55, bottom - h * 0.55, cx + w * 0.6, bottom - h * 0.1, cx,
                   bottom);
    cairo_curve_to(cr, cx - w * 0.6, bottom - h * 0.1, cx - w * 0.55, bottom - h * 0.55, cx + lean,
                   bottom - h);
    cairo_close_path(cr);
}

}  // namespace

void SpotSheet::addFrames(SheetBuilder& sheet) {
    sheet.add("wrong_a.png", bar());
    sheet.add("wrong_b_1.png", fuseFrame());
    sheet.add("wrong_b_2.png", rope());
    sheet.add("wrong_b_3.png", bomb(false));
    sheet.add("wrong_b_4.png", bomb(true));
    sheet.add("wrong_b_5.png", explosion(false));
    sheet.add("wrong_b_6.png", explosion(true));
    sheet.add("wrong_b_7.png", flame(false));
    sheet.add("wrong_b_8.png", flame(true));
    sheet.add("wrong_b_9.png", remains());
    sheet.add("wrong_c_1.png", foundMark());
    sheet.add("wrong_c_2.png", missMark());
}

// The counter's badge sits at (224, 58) from the bar's bottom and the fuse frame's centre at
// (636, 43), where the game puts them.
Canvas SpotSheet::bar() {
    Canvas c(kBarWidth, kBarHeight);
    c.roundedRect(-20, 4, kBarWidth + 40, kBarHeight + 20, 28, palette::orange, kOutline, 5);
    c.roundedRect(-20, 13, kBarWidth + 40, kBarHeight + 20, 22, palette::yellow, kOutline, 0);
    c.roundedRect(30, 22, 2000, 6, 3, palette::white.withAlpha(0.45), kOutline, 0);
    magnifier(c, 95, 50, 26);
    c.circle(224, kBarHeight - 58, 46, palette::white, kOutline, 5);
    c.circle(224, kBarHeight - 58, 39, palette::cream, kOutline, 0);
    // The fuse's track, a shallow groove from the bomb to the far end.
    const double y = kBarHeight - 43;
    c.roundedRect(636 - kFuseWidth / 2.0 - 8, y - 26, kFuseWidth + 16, 52, 26,
                  palette::orange.darker(0.12), kOutline, 0);
    return c;
}

Canvas SpotSheet::fuseFrame() {
    Canvas c(kFuseWidth, kFuseHeight);
    c.roundedRect(2, 2, kFuseWidth - 4, kFuseHeight - 4, 14, palette::brown.darker(0.35), kOutline,
                  4);
    c.roundedRect(8, 8, kFuseWidth - 16, kFuseHeight - 16, 8, palette::brown.darker(0.5), kOutline,
                  0);
    return c;
}

// A twisted rope: light with darker diagonal stripes.
Canvas SpotSheet::rope() {
    Canvas c(kRopeWidth, kRopeHeight);
    const Colour light = Colour::hex(0xf3d9a4), dark = Colour::hex(0xc99a5b);
    c.roundedRect(0, 0, kRopeWidth, kRopeHeight, kRopeHeight / 2.0, light, kOutline, 0);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, kRopeWidth, kRopeHeight);
    cairo_clip(cr);
    for (int x = -kRopeHeight; x < kRopeWidth; x += 9)
        c.line(x, kRopeHeight, x + kRopeHeight, 0, dark, 3.5);
    cairo_restore(cr);
    return c;
}

// A round, slightly worried cartoon bomb; the second frame blinks.
Canvas SpotSheet::bomb(bool blink) {
    const int size = 86;
    Canvas c(size, size);
    const double cx = 40, cy = 48, r = 34;
    c.roundedRect(cx + 18, cy - r - 2, 18, 16, 4, palette::grey, kOutline, 4);  // the cap
    c.circle(cx, cy, r, Colour::hex(0x34406b), kOutline, 4.5);
    c.ellipse(cx - 14, cy - 16, 9, 6, palette::white.withAlpha(0.5), kOutline, 0);
    for (double side : {-1.0, 1.0}) {
        const double ex = cx + side * 11, ey = cy - 2;
        if (blink) {
            c.line(ex - 5, ey, ex + 5, ey, palette::white, 3.5);
        } else {
            c.circle(ex, ey, 6.5, palette::white, kOutline, 0);
            c.circle(ex + 1.5, ey + 1, 3.5, kOutline, kOutline, 0);
        }
    }
    c.circle(cx - 20, cy + 9, 5, palette::pink.withAlpha(0.7), kOutline, 0);
    c.circle(cx + 20, cy + 9, 5, palette::pink.withAlpha(0.7), kOutline, 0);
    c.ellipse(cx, cy + 14, 5, 4, kOutline, kOutline, 0);  // a little "oh"
    return c;
}

// A bright cartoon burst with a "BOOM!"; the second frame is wider and turned a little.
Canvas SpotSheet::explosion(bool big) {
    const int size = 190;
    Canvas c(size, size);
    const double r = big ? 92 : 80;
    const double turn = big ? 15 : 0;
    c.star(size / 2.0, size / 2.0, r, r * 0.68, 12, palette::red, kOutline, 5, turn);
    c.star(size / 2.0, size / 2.0, r * 0.72, r * 0.5, 10, palette::orange, kOutline, 4, turn + 9);
    c.star(size / 2.0, size / 2.0, r * 0.48, r * 0.34, 8, palette::yellow, kOutline, 0, turn);
    c.text("BOOM!", size / 2.0, size / 2.0, big ? 40 : 34, palette::white, Font::Round, kOutline,
           4);
    return c;
}

// The burning end of the fuse; the game anchors it at its bottom middle, 7 points below the
// frame, so that its round foot sits on the rope.
Canvas SpotSheet::flame(bool leaning) {
    const int w = 46, h = 64;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    const double lean = leaning ? 5 : -4;
    c.circle(w / 2.0, h - 24, 14, palette::yellow.withAlpha(0.45), kOutline, 0);  // glow
    flameShape(cr, w / 2.0, h - 10, 34, 52, lean);
    Pen::setColour(cr, palette::orange);
    cairo_fill_preserve(cr);
    Pen::setColour(cr, kOutline);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    flameShape(cr, w / 2.0, h - 14, 18, 30, lean * 0.6);
    Pen::setColour(cr, palette::yellow);
    cairo_fill(cr);
    cairo_restore(cr);
    for (int i = 0; i < 3; ++i) {
        const double a = (leaning ? 0.4 : -0.3) + i * 2 * std::numbers::pi / 3;
        c.star(w / 2.0 + 17 * std::cos(a), h - 40 + 12 * std::sin(a), 4, 1.6, 4, palette::white,
               kOutline, 0);
    }
    return c;
}

// A little cloud of smoke with dizzy eyes: what the bomb leaves behind.
Canvas SpotSheet::remains() {
    const int w = 104, h = 78;
    Canvas c(w, h);
    const Colour smoke = palette::grey.lighter(0.35);
    const double xs[] = {28, 52, 76, 40, 64}, ys[] = {46, 40, 46, 28, 26},
                 rs[] = {22, 26, 22, 18, 18};
    for (int i = 0; i < 5; ++i)
        c.circle(xs[i], ys[i], rs[i] + 2.5, kOutline, kOutline, 0);
    for (int i = 0; i < 5; ++i)
        c.circle(xs[i], ys[i], rs[i] - 2, smoke, kOutline, 0);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    Pen::setColour(cr, kOutline);
    cairo_set_line_width(cr, 2.5);
    for (double ex : {42.0, 62.0}) {  // spiral eyes
        cairo_new_path(cr);
        for (int k = 0; k <= 40; ++k) {
            const double a = k * 0.45, rr = 0.18 * k;
            cairo_line_to(cr, ex + rr * std::cos(a), 40 + rr * std::sin(a));
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    c.ellipse(52, 56, 6, 4, kOutline, kOutline, 0);
    return c;
}

// A thick ring drawn round a found difference on both pictures.
Canvas SpotSheet::foundMark() {
    const int size = 104;
    Canvas c(size, size);
    c.circle(size / 2.0, size / 2.0, 44, palette::transparent, kOutline, 14);
    c.circle(size / 2.0, size / 2.0, 44, palette::transparent, palette::red, 8);
    c.circle(size / 2.0, size / 2.0, 44, palette::transparent, palette::white.withAlpha(0.5), 2);
    return c;
}

// A red cross with a white edge, shown briefly where a tap found nothing.
Canvas SpotSheet::missMark() {
    const int size = 66;
    Canvas c(size, size);
    const double a = 14, b = size - 14;
    for (auto [width, colour] : {std::pair{20.0, kOutline}, std::pair{15.0, palette::white},
                                 std::pair{9.0, palette::red}}) {
        c.line(a, a, b, b, colour, width);
        c.line(a, b, b, a, colour, width);
    }
    return c;
}

}  // namespace content
