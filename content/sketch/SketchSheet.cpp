#include "content/sketch/SketchSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "content/toolkit/Icons.h"
#include "content/toolkit/Widgets.h"

namespace content {

namespace {
// Indexed by pen number. Entries 0 and 12 are both white, but pen draws index 0 as the eraser, so
// the two crayons still look different.
constexpr uint32_t kPenRgb[SketchSheet::kPenCount] = {
    0xffffff, 0xed3c4b, 0xff8f34, 0xffe549, 0xbbf832, 0x30b563, 0xdbfaff,
    0x8aebf9, 0x0c98ff, 0xc77ae2, 0xffb0d2, 0x343434, 0xffffff};

Canvas paletteBar() {
    using namespace palette;
    const int w = SketchSheet::kBarWidth, h = SketchSheet::kBarHeight;
    Canvas c(w, h);
    c.verticalGradient(0, 0, w, h, Colour::hex(0xffe9b8), Colour::hex(0xf4c77e));
    c.line(0, 3, w, 3, outline, 6);
    // the buttons' tray on the left and the crayon box on the right
    c.roundedRect(14, 12, 336, h - 20, 30, Colour::hex(0xfff6df), outline, 4);
    // The box runs from x 352 to 1016 and down to the canvas edge. Its 664 is wider than the 13
    // pens side by side, 13 * 44 = 572.
    c.roundedRect(352, 30, w - 360, h - 30, 18, Colour::hex(0x6fb6ff), outline, 4);
    c.roundedRect(352, 30, w - 360, 18, 9, Colour::hex(0x9fd0ff), outline, 0);
    for (int i = 0; i < 9; ++i)
        c.star(380 + i * 75, 72, 8, 4, 5, white.withAlpha(0.7), outline, 0);
    return c;
}

// A crayon standing upright: a pointed tip, a paper wrapper with stripes. The eraser is a
// rainbow crayon with a star: it brings the picture's own colours back.
Canvas pen(int index) {
    using namespace palette;
    const int w = SketchSheet::kPenWidth, h = SketchSheet::kPenHeight;
    Canvas c(w, h);
    const Colour colour = SketchSheet::penColour(index);
    const double body = 34, left = (w - body) / 2, tipTop = 6, bodyTop = 34;
    if (index == 0) {
        const Colour bands[] = {red, orange, yellow, green, sky, purple};
        // The body reaches 10 below the canvas, so its rounded bottom is cut off and the crayon
        // seems to stand in the box.
        c.roundedRect(left, bodyTop, body, h - bodyTop + 10, 8, white);
        // Six bands of 12 start at 40 and end at 112, exactly the pen's height. They cover the
        // inner half of the outline, which is why it is drawn again afterwards.
        for (int i = 0; i < 6; ++i)
            c.roundedRect(left + 2, bodyTop + 6 + i * 12, body - 4, 12, 2, bands[i], outline, 0);
        c.roundedRect(left, bodyTop, body, h - bodyTop + 10, 8, transparent, outline, 4);
        c.star(w / 2.0, 19, 17, 8, 5, yellow, outline, 3);
        return c;
    }
    c.polygon({{left + 4, bodyTop + 2}, {w / 2.0, tipTop}, {left + body - 4, bodyTop + 2}}, colour,
              outline, 3);
    c.roundedRect(left, bodyTop, body, h - bodyTop + 10, 6, colour, outline, 4);
    const Colour wrapper = colour.lighter(0.45);
    c.roundedRect(left + 3, bodyTop + 22, body - 6, 44, 4, wrapper, outline, 2.5);
    c.line(left + 6, bodyTop + 32, left + body - 6, bodyTop + 32, colour.darker(0.25), 3);
    c.line(left + 6, bodyTop + 56, left + body - 6, bodyTop + 56, colour.darker(0.25), 3);
    c.ellipse(left + 9, bodyTop + 14, 3, 8, white.withAlpha(0.55), outline, 0);
    return c;
}

void curvedArrow(Canvas& c, double cx, double cy, bool pointsLeft) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    if (!pointsLeft) cairo_scale(cr, -1, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        const Colour colour = pass == 0 ? palette::outline : palette::white;
        cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, 1);
        cairo_set_line_width(cr, pass == 0 ? 14 : 7);
        cairo_new_path(cr);
        cairo_arc(cr, 2, 6, 16, -std::numbers::pi * 0.95, std::numbers::pi * 0.45);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    const double s = pointsLeft ? 1 : -1;
    c.polygon({{cx - s * 26, cy + 2}, {cx - s * 6, cy - 14}, {cx - s * 8, cy + 12}}, palette::white,
              palette::outline, 3);
}

// The index must be 0 to 3, as it picks the colour before the switch is reached; the default case
// therefore stands for 3.
Canvas button(int index) {
    using namespace palette;
    const int size = SketchSheet::kButtonSize;
    const Colour colours[] = {sky, purple, orange, green};
    Canvas c = Widgets::roundButton(size, colours[index]);
    const double m = size / 2.0;
    switch (index) {
        case 0:
            curvedArrow(c, m, m - 2, true);
            break;
        case 1:
            curvedArrow(c, m, m - 2, false);
            break;
        case 2:  // a bin: the page goes away
            c.roundedRect(m - 15, m - 10, 30, 32, 5, white, outline, 3);
            c.roundedRect(m - 20, m - 18, 40, 8, 3, white, outline, 3);
            c.roundedRect(m - 6, m - 24, 12, 7, 3, white, outline, 3);
            c.line(m - 6, m - 3, m - 6, m + 15, outline, 3);
            c.line(m + 6, m - 3, m + 6, m + 15, outline, 3);
            break;
        default:  // a tick: the picture is done
            Icons::tick(c, m, m - 1, 42, white);
            break;
    }
    return c;
}

// A fixed pseudo-random value in 0..1 for a whole-number point: the same every run.
double grainHash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffffu) / 65535.0;
}

// Grain of about `cell` pixels: the hashes at the corners of its cell, smoothly blended.
double grain(double x, double y, double cell) {
    const double gx = x / cell, gy = y / cell;
    const int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
    const double fx = gx - x0, fy = gy - y0;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = grainHash(x0, y0) + (grainHash(x0 + 1, y0) - grainHash(x0, y0)) * sx;
    const double bottom =
        grainHash(x0, y0 + 1) + (grainHash(x0 + 1, y0 + 1) - grainHash(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// A wax crayon's dab: solid in the middle, then a band of wax specks that thin out towards a
// slightly uneven rim. Along a stroke the dabs overlap, so the middle of the stroke is solid
// colour (what the eraser rubs out cleanly too) and its sides keep specks of paper between the
// wax, fewer near the middle and more towards the edge.
Canvas crayonDab() {
    const int size = SketchSheet::kDabSize;
    const double r = size / 2.0, solid = 0.45;
    Image image{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 255)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - r, dy = y + 0.5 - r;
            const double d = std::hypot(dx, dy) / r, angle = std::atan2(dy, dx);
            const double rim = 0.84 + 0.16 * grain(angle * 7 + 20, 3.5, 1.0);
            double alpha = 0;
            if (d <= solid) {
                alpha = 1;
            } else if (d < rim) {
                const double t = (d - solid) / (rim - solid);
                const double wax = 0.7 * grain(x, y, 3.0) + 0.3 * grainHash(x, y);
                alpha = wax > 0.42 + 0.3 * t ? 1.0 : 0.0;
            }
            image.pixel(x, y)[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    }
    return Canvas::fromImage(image);
}

// The eraser's dab: round and soft, so it rubs out cleanly without specks.
Canvas eraserDab() {
    const int size = SketchSheet::kDabSize;
    Canvas c(size, size);
    const double r = size / 2.0;
    cairo_t* cr = c.cr();
    cairo_pattern_t* pattern = cairo_pattern_create_radial(r, r, 0, r, r, r);
    cairo_pattern_add_color_stop_rgba(pattern, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(pattern, 0.55, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(pattern, 1, 1, 1, 1, 0);
    cairo_arc(cr, r, r, r, 0, 2 * std::numbers::pi);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    return c;
}
}  // namespace

// The pen must be 0 to 12; the table is read without a check.
Colour SketchSheet::penColour(int pen) {
    return Colour::hex(kPenRgb[pen]);
}

void SketchSheet::addFrames(SheetBuilder& sheet) {
    sheet.add("sketch_r.png", paletteBar());
    for (int i = 0; i < kPenCount; ++i)
        sheet.add("sketch_p_" + std::to_string(i + 1) + ".png", pen(i));
    for (int i = 0; i < 4; ++i)
        sheet.add("sketch_q_" + std::to_string(i + 1) + ".png", button(i));
    sheet.add("sketch_s_3.png", crayonDab());
    sheet.add("sketch_s_4.png", eraserDab());
}

}  // namespace content
