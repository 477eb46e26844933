/*
 * Paints a stage's backdrop from back to front: a sky gradient, forty scattered shapes, the
 * stage's own sky objects and three overlapping hills. Later shapes cover earlier ones, so the
 * call order in paint is the depth order. The first character of the stage's letter picks the sky
 * objects and seeds the scatter, so the same stage gives the same picture on a later run.
 */
#include "content/cards/CardBackground.h"

#include <cairo.h>

#include <cstdint>

namespace content {

namespace {
constexpr int kWidth = 1024, kHeight = 614;

// The curve does not reach its control points: with top 420 and the feet at 624 the peak lies at
// 0.25 * 624 + 0.75 * 420 = 471. The feet sit 10 below the canvas, which hides the bottom outline.
void hill(Canvas& c, double cx, double top, double halfWidth, Colour fill) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - halfWidth, kHeight + 10);
    cairo_curve_to(cr, cx - halfWidth * 0.5, top, cx + halfWidth * 0.5, top, cx + halfWidth,
                   kHeight + 10);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, palette::outline.r, palette::outline.g, palette::outline.b, 1);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Small stars or dots spread with a fixed little generator, the same on every run.
void scatter(Canvas& c, const CardDesign& stage, int count) {
    uint32_t state = static_cast<uint32_t>(stage.letter[0]) * 2654435761u;
    auto next = [&state](int limit) {
        // Unsigned arithmetic wraps, so overflow is well defined here; the shift drops the low
        // bits, which repeat soonest.
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(limit));
    };
    for (int i = 0; i < count; ++i) {
        const double x = next(kWidth), y = next(kHeight * 2 / 3);
        const double r = 5 + next(8);
        if (stage.letter == "a" || stage.letter == "b")
            c.circle(x, y, r, palette::white.withAlpha(0.5), palette::outline, 0);
        else
            c.star(x, y, r, r * 0.45, 5, palette::yellow.withAlpha(0.9), palette::outline, 2);
    }
}
}  // namespace

Canvas CardBackground::paint(const CardDesign& stage) {
    Canvas c(kWidth, kHeight);
    c.verticalGradient(0, 0, kWidth, kHeight, stage.sky, stage.skyLow);
    scatter(c, stage, 40);
    switch (stage.letter[0]) {
        case 'a':
            c.circle(860, 40, 32, palette::yellow, palette::outline, 5);
            c.smile(860, 40, 32);
            break;
        case 'b':
            for (double x : {440.0, 700.0})
                c.star(x, 40, 24, 11, 5, palette::white, palette::outline, 3);
            break;
        case 'c':
            c.circle(860, 44, 34, palette::cream, palette::outline, 5);
            // A sky-coloured disc bites into the cream one and leaves a crescent.
            c.circle(876, 34, 31, stage.sky, palette::outline, 0);
            break;
        default:
            c.circle(860, 40, 28, palette::orange, palette::outline, 5);
            c.ellipse(860, 40, 48, 10, palette::yellow.withAlpha(0.0), palette::yellow, 5);
            break;
    }
    hill(c, 160, 420, 420, stage.ground.lighter(0.2));
    hill(c, 860, 400, 460, stage.ground);
    hill(c, 512, 480, 520, stage.ground.darker(0.12));
    return c;
}

}  // namespace content
