/*
 * Paints a smiling sun and a flower by stacking Canvas shapes from back to front, with offsets
 * given as fractions of the size `s`.
 */
#include "content/toolkit/Scenery.h"

#include <cmath>
#include <numbers>

namespace content {

namespace {
const Colour kOutline = palette::outline;
}  // namespace

void Scenery::sun(Canvas& c, double cx, double cy, double s, Colour main, double w) {
    c.star(cx, cy, s * 0.5, s * 0.36, 12, main.lighter(0.3), kOutline, w);
    c.circle(cx, cy, s * 0.3, main, kOutline, w);
    c.smile(cx, cy, s * 0.3);
}

void Scenery::flower(Canvas& c, double cx, double cy, double s, Colour petals, Colour centre,
                     double w, double stemWidth) {
    c.line(cx, cy, cx, cy + s * 0.48, palette::green.darker(0.3), stemWidth);
    c.ellipse(cx + s * 0.1, cy + s * 0.3, s * 0.1, s * 0.05, palette::green, kOutline, w * 0.7);
    // The petals ring a point s * 0.1 above the stem's top, 60 degrees apart; the centre goes on
    // last to hide their inner ends.
    for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3;
        c.circle(cx + std::cos(a) * s * 0.17, cy + std::sin(a) * s * 0.17 - s * 0.1, s * 0.12,
                 petals, kOutline, w);
    }
    c.circle(cx, cy - s * 0.1, s * 0.12, centre, kOutline, w);
}

}  // namespace content
