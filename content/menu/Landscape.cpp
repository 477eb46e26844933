/*
 * Paints a wide meadow background whose left and right edges join, so it can repeat sideways.
 * Layers go on from back to front: sky and far hills, the ridge, two nearer bands of grass, then
 * trees, flowers and blades. The ridge's height function is the common reference, shaping the
 * hills and also placing what grows on them. Shapes that might cross an edge are drawn three
 * times, one period apart, and the wavy bands fit whole waves into the width. The scatter comes
 * from a fixed hash, so repeated runs place it alike.
 */
#include "content/menu/Landscape.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <numbers>

#include "content/toolkit/Pen.h"

namespace content {

namespace {

constexpr double W = Landscape::kWidth;
constexpr double H = Landscape::kHeight;

// Hill tops where the side characters stand (their feet sink a little into the grass) and the
// valleys between them, one period of the ridge.
constexpr std::array<Landscape::Spot, 8> kRidge = {{{185, 128},
                                                    {435, 178},
                                                    {685, 109},
                                                    {936, 172},
                                                    {1188, 111},
                                                    {1460, 180},
                                                    {1735, 103},
                                                    {1985, 170}}};

// floor rounds down, so negative positions also land inside the picture: -10 becomes W - 10.
double wrap(double x) {
    return x - W * std::floor(x / W);
}

// Runs `draw` at x and one period to each side, so whatever crosses an edge continues across it.
template <typename Draw>
void periodic(double x, Draw draw) {
    for (double dx : {-W, 0.0, W})
        draw(x + dx);
}

// A filled band whose top edge is `top(x)`, down to the bottom of the picture.
template <typename Top>
void band(Canvas& c, Top top, Colour upper, Colour lower, double outlineAlpha) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // Starts and ends 4 pixels outside the picture, so the outline along the band's sides falls
    // out of sight instead of marking the seam.
    cairo_move_to(cr, -4, H);
    for (double x = -4; x <= W + 4; x += 2)
        cairo_line_to(cr, x, top(x));
    cairo_line_to(cr, W + 4, H);
    cairo_close_path(cr);
    // The gradient runs from y 100 to the bottom whatever the band's own top is, so a band
    // starting at 330 is already partly blended towards `lower`.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 100, 0, H);
    cairo_pattern_add_color_stop_rgba(gradient, 0, upper.r, upper.g, upper.b, upper.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, lower.r, lower.g, lower.b, lower.a);
    cairo_set_source(cr, gradient);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern; this gives up ours.
    cairo_pattern_destroy(gradient);
    Pen::setColour(cr, palette::outline.withAlpha(outlineAlpha));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Mixes an index and a salt into a repeatable value from 0 to 0.9999. Unsigned overflow simply
// wraps here. Different salts give unrelated series, so x, y and size do not move together.
double hash01(int i, int salt) {
    unsigned h = static_cast<unsigned>(i) * 2654435761u ^ static_cast<unsigned>(salt) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<double>(h % 10000) / 10000.0;
}

void cloud(Canvas& c, double x, double y, double s) {
    const double r[] = {0.5, 0.7, 0.55, 0.45};
    const double dx[] = {-0.8, -0.15, 0.55, 1.1};
    const double dy[] = {0.1, -0.2, -0.05, 0.15};
    // First all puffs slightly larger in the outline colour, then all slightly smaller in white.
    // The rim shows only around the whole cloud, not where puffs overlap.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 4; ++i)
            c.circle(x + dx[i] * s, y + dy[i] * s, r[i] * s + (pass == 0 ? 1.5 : -1.5),
                     pass == 0 ? palette::outline.withAlpha(0.7) : palette::white, palette::outline,
                     0);
}

void tree(Canvas& c, double x, double groundY, double s) {
    c.roundedRect(x - s * 0.12, groundY - s * 0.7, s * 0.24, s * 0.72, 3, palette::brown,
                  palette::outline, 2.5);
    const double crownY = groundY - s * 1.05;
    // The crown uses the same two passes as a cloud. It comes after the trunk and hides its top.
    for (int pass = 0; pass < 2; ++pass) {
        const double grow = pass == 0 ? 1.5 : -1.0;
        const Colour fill = pass == 0 ? palette::outline : palette::green.darker(0.12);
        c.circle(x, crownY - s * 0.25, s * 0.45 + grow, fill, palette::outline, 0);
        c.circle(x - s * 0.32, crownY + s * 0.05, s * 0.36 + grow, fill, palette::outline, 0);
        c.circle(x + s * 0.32, crownY + s * 0.05, s * 0.36 + grow, fill, palette::outline, 0);
    }
    c.circle(x - s * 0.15, crownY - s * 0.35, s * 0.1, palette::white.withAlpha(0.35),
             palette::outline, 0);
}

void flower(Canvas& c, double x, double y, double r, Colour petal) {
    for (int k = 0; k < 5; ++k) {
        const double a = k * 2 * std::numbers::pi / 5;
        c.circle(x + std::cos(a) * r, y + std::sin(a) * r, r * 0.75, petal, palette::outline, 0);
    }
    c.circle(x, y, r * 0.6, palette::yellow, palette::outline, 0);
}

}  // namespace

double Landscape::ridgeY(double x) {
    x = wrap(x);
    const size_t n = kRidge.size();
    // Needs the points in ascending x within one period. The last stretch runs from 1985 to the
    // first point moved right by W, so an x left of 185 is moved along with it.
    for (size_t i = 0; i < n; ++i) {
        const Spot a = kRidge[i];
        Spot b = kRidge[(i + 1) % n];
        if (i + 1 == n) b.x += W;
        double px = x;
        if (px < kRidge[0].x) px += W;
        if (px >= a.x && px < b.x) {
            // Halfway from 185 to 435, t is 0.5 and the blend 0.25 * 2 = 0.5, giving 128 + 50 *
            // 0.5 = 153.
            const double t = (px - a.x) / (b.x - a.x);
            return a.y + (b.y - a.y) * t * t * (3 - 2 * t);  // flat at every top and valley
        }
    }
    // Not reached while the points keep that order.
    return kRidge[0].y;
}

void Landscape::sky(Canvas& c) {
    // Ending at 240 is enough: the far hills begin no lower than 182 and cover the rest.
    c.verticalGradient(0, 0, W, 240, Colour::hex(0x6ec3ff), Colour::hex(0xd9f2ff));
    periodic(1010, [&](double x) {
        c.star(x, 58, 44, 34, 14, palette::yellow.lighter(0.3), palette::outline, 2.5);
        c.circle(x, 58, 30, palette::yellow, palette::outline, 3);
        c.smile(x, 58, 30);
    });
    const double clouds[][3] = {{330, 40, 26}, {790, 64, 20}, {1390, 38, 24}, {1870, 58, 19}};
    for (const auto& k : clouds)
        periodic(k[0], [&](double x) { cloud(c, x, k[1], k[2]); });
    // Far blue-green hills behind the ridge.
    band(
        c,
        [](double x) {
            // Whole wave counts, 5 and 11 per width, make the height at W equal the one at 0; a
            // fraction would leave a step at the seam. The meadow's 4 and 6 follow the same rule.
            return 150 - 22 * std::sin(x * 2 * std::numbers::pi / W * 5 + 0.7) -
                   10 * std::sin(x * 2 * std::numbers::pi / W * 11);
        },
        Colour::hex(0xa8e0b0), Colour::hex(0x8fd19a), 0.35);
}

void Landscape::ridge(Canvas& c) {
    band(c, ridgeY, Colour::hex(0x9be07a), Colour::hex(0x5cbf5a), 0.7);
}

void Landscape::meadow(Canvas& c) {
    band(
        c, [](double x) { return 330 + 16 * std::sin(x * 2 * std::numbers::pi / W * 4 + 1.3); },
        Colour::hex(0x84d46a), Colour::hex(0x58b85a), 0.35);
    band(
        c, [](double x) { return 480 + 14 * std::sin(x * 2 * std::numbers::pi / W * 6 + 0.2); },
        Colour::hex(0x78cc62), Colour::hex(0x4daa50), 0.3);
}

void Landscape::scenery(Canvas& c) {
    // The four valleys of kRidge; move these along with it. The trees are sunk 6 and 8 pixels so
    // that their trunks do not float on the slope.
    for (const double x : {435.0, 936.0, 1460.0, 1985.0}) {
        periodic(x - 40, [&](double px) { tree(c, px, ridgeY(px) + 6, 34); });
        periodic(x + 38, [&](double px) { tree(c, px, ridgeY(px) + 8, 26); });
    }
    const Colour petals[] = {palette::red, palette::white, palette::pink, palette::orange,
                             palette::purple};
    for (int i = 0; i < 170; ++i) {
        const double x = hash01(i, 1) * W;
        const double top = ridgeY(x) + 28;
        // Spreads the flowers from 28 below the ridge to 10 above the bottom edge.
        const double y = top + hash01(i, 2) * (H - top - 10);
        // Lower flowers look nearer and grow: the last term adds nothing at y 200 and 2 at y 520.
        const double r = 3.5 + 2.5 * hash01(i, 3) + (y - 200) / 160;
        const Colour petal = petals[i % 5];
        // Height, size and colour are settled before the copies are made, so both halves of a
        // flower on the seam match.
        periodic(x, [&](double px) { flower(c, px, y, r, petal); });
    }
    for (int i = 0; i < 140; ++i) {
        // Salts 4 and 5 are not used by the flowers, so the blades do not follow their positions.
        const double x = hash01(i, 4) * W;
        const double top = ridgeY(x) + 20;
        const double y = top + hash01(i, 5) * (H - top);
        periodic(x, [&](double px) {
            c.line(px - 4, y - 7, px, y, palette::green.darker(0.35), 2);
            c.line(px + 4, y - 8, px, y, palette::green.darker(0.35), 2);
        });
    }
}

Canvas Landscape::paint() {
    Canvas c(kWidth, kHeight);
    sky(c);
    ridge(c);
    meadow(c);
    scenery(c);
    return c;
}

}  // namespace content
