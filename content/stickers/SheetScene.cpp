/*
 * Paints the backdrop of a sticker sheet and the bar below it from a theme and a layout. scene()
 * works back to front on one canvas, sky, land, then props, so a later step may cover an earlier
 * one. Clouds and props get their places from freeSpots, which tests candidates against the
 * layout's spots and against those already taken. Stars, bubbles and grass draw their numbers from
 * a generator seeded with the sheet, so their scatter belongs to that sheet. bar() is independent
 * of scene() and needs just the theme's bar colour and the layout.
 */
#include "content/stickers/SheetScene.h"

#include <cairo.h>

#include <algorithm>

#include <cmath>
#include <cstdint>

#include "content/toolkit/Pen.h"
#include "content/toolkit/SeededRandom.h"
#include "content/toolkit/ThemeArt.h"
#include "content/toolkit/WavyBand.h"

namespace content {

namespace {

using Backdrop = StickerTheme::Backdrop;
using Props = StickerTheme::Props;
constexpr int kWidth = stickers::kDesignWidth, kHeight = stickers::kDesignHeight;
const Colour kInk = palette::outline;
// The pond of the pond scenes, in canvas rows.
constexpr double kPondX = kWidth / 2.0, kPondRow = kHeight - 158, kPondRadiusX = 340,
                 kPondRadiusY = 56;

// A wavy band from `row` down to the canvas bottom, outlined along its top.
void land(Canvas& c, double row, double amplitude, double phase, Colour colour) {
    WavyBand{row, amplitude, 2.2, phase, 0, kWidth, 8, kWidth, kHeight}.draw(
        c, colour, kInk.withAlpha(0.55), 3);
}

// A dot takes three numbers in a fixed order: x, row, size. Calls that share a generator therefore
// depend on each other: a different count here moves the dots of the next call.
void dots(Canvas& c, SeededRandom& scatter, int count, double maxRow, double radius,
          Colour colour) {
    for (int i = 0; i < count; ++i) {
        const double x = scatter.next() * kWidth, y = scatter.next() * maxRow;
        c.circle(x, y, radius * (0.5 + scatter.next()), colour, kInk, 0);
    }
}

// The shapes are translucent and have no outline, so the cloud looks denser where they overlap.
void puff(Canvas& c, double x, double row, double size) {
    const Colour white = palette::white.withAlpha(0.6);
    c.ellipse(x, row, size, size * 0.35, white, kInk, 0);
    c.circle(x - size * 0.3, row - size * 0.2, size * 0.32, white, kInk, 0);
    c.circle(x + size * 0.2, row - size * 0.28, size * 0.38, white, kInk, 0);
}

void pine(Canvas& c, double x, double base, double size, bool snowy) {
    const Colour needles = Colour::hex(0x2f8f4e);
    c.roundedRect(x - size * 0.07, base - size * 0.25, size * 0.14, size * 0.25, 3, palette::brown);
    for (int i = 0; i < 3; ++i) {
        // For i = 0, 1, 2 the tips stand 0.55, 0.80 and 1.05 sizes above the base and the tiers
        // narrow. A tier is 0.38 high but the step is 0.25, so it overlaps the one below by 0.13,
        // and the lowest covers the top of the trunk.
        const double top = base - size * (0.55 + i * 0.25), width = size * (0.45 - i * 0.1);
        c.polygon({{x - width, top + size * 0.38}, {x, top}, {x + width, top + size * 0.38}},
                  needles.lighter(i * 0.08));
        // The cap is 0.17 of the tier's 0.38 height and 0.45 of its width; 0.17 / 0.38 is about
        // 0.45, so its sides follow the tier's edges.
        if (snowy)
            c.polygon({{x - width * 0.45, top + size * 0.17},
                       {x, top},
                       {x + width * 0.45, top + size * 0.17}},
                      palette::white, kInk, 0);
    }
}

void bush(Canvas& c, double x, double base, double size, Colour colour) {
    // The ink circles all go down before the coloured ones, which leaves one outline around the
    // whole bush and no lines between its three balls. Subtracting r from the base keeps both sets
    // standing on the same row.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = -1; i <= 1; ++i) {
            const double r = size * (i == 0 ? 0.32 : 0.24) + (pass == 0 ? 2 : -1.5);
            c.circle(x + i * size * 0.3, base - r, r, pass == 0 ? kInk : colour, kInk, 0);
        }
}

void lollipop(Canvas& c, double x, double base, double size, Colour colour) {
    c.line(x, base, x, base - size * 0.6, palette::white, 7);
    c.line(x, base, x, base - size * 0.6, kInk, 2);
    // The candy reaches down to 0.5 sizes above the base and the stick up to 0.6, so the candy
    // hides the stick's end.
    c.circle(x, base - size * 0.75, size * 0.25, colour);
    c.circle(x, base - size * 0.75, size * 0.15, palette::white, kInk, 0);
    c.circle(x, base - size * 0.75, size * 0.07, colour, kInk, 0);
}

// Little tufts of grass scattered over the ground, drawn like a "v".
void tufts(Canvas& c, SeededRandom& scatter, double top, double bottom, Colour colour,
           const stickers::SheetLayout& layout) {
    for (int i = 0; i < 46; ++i) {
        // Both numbers are drawn before the clearance test, so a tuft that is skipped doesn't
        // shift the ones after it. There are 46 tries, not 46 tufts.
        const double x = 20 + scatter.next() * (kWidth - 40);
        const double row = top + scatter.next() * (bottom - top);
        bool clear = true;
        for (int j = 0; j < layout.count && clear; ++j)
            clear = std::hypot(x - layout.spots[j].x, row - layout.spots[j].below) > 70;
        if (!clear) continue;
        c.line(x - 6, row - 9, x, row, colour, 3);
        c.line(x + 6, row - 9, x, row, colour, 3);
    }
}

void seaweed(Canvas& c, double x, double base, double size, Colour colour) {
    cairo_t* cr = c.cr();
    for (int blade = -1; blade <= 1; ++blade) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + blade * 12, base);
        const double top = base - size * (blade == 0 ? 1.0 : 0.75);
        // The control points pull 25 to the left low down and 25 to the right higher up, which
        // gives the blade its S shape.
        cairo_curve_to(cr, x + blade * 12 - 25, base - size * 0.3, x + blade * 12 + 25,
                       base - size * 0.6, x + blade * 12, top);
        Pen::setColour(cr, kInk);
        cairo_set_line_width(cr, 14);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The path is kept for a second, narrower stroke: 14 wide in ink, then 9 in colour, leaves
        // a rim of 2.5 on either side.
        cairo_stroke_preserve(cr);
        Pen::setColour(cr, colour);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
    }
}

}  // namespace

// Theme and layout are copied into the object, so the arguments need not outlive it.
SheetScene::SheetScene(const StickerTheme& theme, const stickers::SheetLayout& layout)
    : theme_(theme), layout_(layout) {}

// The theme measures its horizon up from the bottom edge, while canvas rows count down from the
// top.
int SheetScene::horizonRow() const {
    return kHeight - theme_.horizon;
}

Canvas SheetScene::scene() const {
    Canvas c(kWidth, kHeight);
    paintSky(c);
    paintLand(c);
    paintProps(c);
    return c;
}

void SheetScene::paintSky(Canvas& c) const {
    c.verticalGradient(0, 0, kWidth, kHeight, theme_.skyTop, theme_.skyBottom);
    SeededRandom scatter = SeededRandom::fromNumber(static_cast<uint8_t>(theme_.sheet));
    switch (theme_.backdrop) {
        case Backdrop::Space:
        case Backdrop::MoonGround:
            // Stars cover the full height here; on the moon the land painted afterwards hides the
            // low ones.
            dots(c, scatter, 110, kHeight, 2.2, palette::white);
            dots(c, scatter, 25, kHeight, 3.5, palette::yellow.withAlpha(0.8));
            break;
        case Backdrop::Night:
            dots(c, scatter, 60, horizonRow(), 2.0, palette::white.withAlpha(0.9));
            break;
        case Backdrop::Underwater:
            for (int i = 0; i < 5; ++i) {
                const double x = 120 + i * 200 + scatter.next() * 60;
                c.polygon(
                    {{x - 30, 0}, {x + 40, 0}, {x + 160, kHeight * 0.8}, {x + 40, kHeight * 0.8}},
                    palette::white.withAlpha(0.07), kInk, 0);
            }
            for (int i = 0; i < 40; ++i)
                c.circle(scatter.next() * kWidth, scatter.next() * kHeight * 0.75,
                         3 + scatter.next() * 5, palette::white.withAlpha(0.25),
                         palette::white.withAlpha(0.6), 1.5);
            break;
        default:
            // A height of 0 makes freeSpots measure plain distance from a point. The band ends 90
            // rows above the horizon to keep clouds off the hills.
            for (const Point& spot : freeSpots(40, horizonRow() - 90.0, 0, 110, 3))
                puff(c, spot.x, spot.y, 55);
            break;
    }
}

void SheetScene::paintLand(Canvas& c) const {
    const double row = horizonRow();
    const Colour g = theme_.ground;
    switch (theme_.backdrop) {
        case Backdrop::Space:
            c.circle(kWidth - 90, 90, 60, palette::purple.withAlpha(0.35), kInk, 0);
            c.ellipse(kWidth - 90, 90, 95, 16, palette::white.withAlpha(0),
                      palette::pink.withAlpha(0.35), 5);
            break;
        case Backdrop::Underwater:
            // The sea floor ignores the theme's horizon. paintProps counts the seaweed's band from
            // the same kHeight - 150, so the two have to change together.
            land(c, kHeight - 150, 10, 0.7, g);
            break;
        case Backdrop::Beach:
            // The sea is 120 rows deep and the sand begins about 95 below the horizon, so water
            // continues behind the sand's wavy edge and no sky shows between them.
            c.roundedRect(0, row, kWidth, 120, 0, palette::sky, kInk, 0);
            for (int i = 0; i < 9; ++i)
                c.line(40 + i * 115, row + 30 + (i % 3) * 25, 90 + i * 115, row + 30 + (i % 3) * 25,
                       palette::white.withAlpha(0.7), 4);
            land(c, row + 95, 12, 1.1, g);
            break;
        case Backdrop::Pond:
            land(c, row - 20, 16, 2.0, g.lighter(0.2));
            land(c, row, 8, 0.4, g);
            c.ellipse(kPondX, kPondRow, kPondRadiusX, kPondRadiusY, palette::sky, kInk, 3);
            c.ellipse(kPondX - 120, kPondRow - 12, 80, 9, palette::white.withAlpha(0.6), kInk, 0);
            // The pads must follow the water, which would otherwise cover them.
            lilyPads(c);
            break;
        case Backdrop::MoonGround:
            land(c, row, 14, 1.3, g);
            break;
        default: {
            land(c, row - 22, 16, 2.0, g.lighter(0.22));
            land(c, row, 8, 0.4, g);
            if (theme_.backdrop == Backdrop::Meadow || theme_.backdrop == Backdrop::Night) {
                // A fresh generator with the same seed keeps the grass independent of how many
                // numbers paintSky has used.
                SeededRandom scatter = SeededRandom::fromNumber(static_cast<uint8_t>(theme_.sheet));
                tufts(c, scatter, row + 30, kHeight - 125, g.darker(0.18), layout_);
            }
            break;
        }
    }
}

bool SheetScene::overPond(const stickers::StickerSpot& spot) {
    const double dx = (spot.x - kPondX) / kPondRadiusX, dy = (spot.below - kPondRow) / kPondRadiusY;
    // Inside the pond's own ellipse the sum is below 1. The limit of 1.6 widens it by about 1.26
    // in both directions, to some 430 by 71, so spots just off the shore count as well.
    return dx * dx + dy * dy < 1.6;
}

// Whatever sits on the pond sits on a lily pad.
void SheetScene::lilyPads(Canvas& c) const {
    for (int j = 0; j < layout_.count; ++j) {
        const stickers::StickerSpot& spot = layout_.spots[j];
        if (!theme_.isLowPlace(spot) || !overPond(spot)) continue;
        // The pad's centre is 34 rows below the spot's foot and its half height is 18, so it spans
        // 16 to 52 rows below the foot.
        const double x = spot.x, row = spot.below + 34.0;
        c.ellipse(x, row, 62, 18, palette::green.darker(0.1), kInk, 3);
        // The notch is a wedge in the pond's own colour; if the water's colour changes, this one
        // must follow.
        c.polygon({{x + 20, row}, {x + 60, row - 8}, {x + 58, row + 6}}, palette::sky, kInk, 0);
    }
}

// Flowers grow on the grass, not in the pond.
double SheetScene::flowerBandBottom() const {
    // This is 18 rows above the pond's upper edge: 158 + 56 + 18 = 232 rows up from the canvas
    // bottom.
    if (theme_.backdrop == Backdrop::Pond) return kPondRow - kPondRadiusY - 18;
    return kHeight - 130;
}

void SheetScene::paintProps(Canvas& c) const {
    const double row = horizonRow();
    switch (theme_.props) {
        case Props::None:
            return;
        case Props::Seaweed:
            for (const Point& spot : freeSpots(kHeight - 150, kHeight - 130, 120, 70, 5))
                seaweed(c, spot.x, spot.y, 120, palette::green);
            return;
        case Props::Flowers:
            for (const Point& spot : freeSpots(row + 40, flowerBandBottom(), 40, 55, 9))
                ThemeArt::draw(c, ThemeArt::Kind::Flower, spot.x, spot.y - 12, 40,
                               spot.x > kWidth / 2.0 ? palette::yellow : palette::pink,
                               palette::orange);
            return;
        case Props::Craters:
            for (const Point& spot : freeSpots(row + 40, kHeight - 130, 0, 80, 5))
                c.ellipse(spot.x, spot.y, 50, 14, theme_.ground.darker(0.15), kInk, 2);
            return;
        default:
            // The band is just ten rows deep and starts 6 below the horizon, so props stand on the
            // front hill's edge. The height of 120 keeps their upper parts, not just their feet,
            // away from the spots.
            for (const Point& spot : freeSpots(row + 6, row + 16, 120, 75, 4))
                paintProp(c, spot.x, spot.y);
            return;
    }
}

// One prop standing on the horizon with its foot at (x, row).
void SheetScene::paintProp(Canvas& c, double x, double row) const {
    // ThemeArt::draw is given a point well above the foot, such as row - 56 for a tree of size
    // 120, whereas pine, bush and lollipop take the foot itself.
    switch (theme_.props) {
        case Props::Trees:
            ThemeArt::draw(c, ThemeArt::Kind::Tree, x, row - 56, 120, palette::green, palette::red);
            break;
        case Props::Pines:
            pine(c, x, row, 130, theme_.backdrop == Backdrop::Snow);
            break;
        case Props::Bushes:
            bush(c, x, row + 8, 110, theme_.ground.darker(0.12));
            break;
        case Props::Houses:
            ThemeArt::draw(c, ThemeArt::Kind::House, x, row - 48, 110, palette::cream,
                           palette::red);
            break;
        case Props::Lollipops:
            lollipop(c, x, row, 110, x > kWidth / 2.0 ? palette::purple : palette::red);
            break;
        default:
            break;
    }
}

std::vector<Point> SheetScene::freeSpots(double top, double bottom, double height, double clearance,
                                         int wanted) const {
    // How near a place comes to the upright line from a spot's foot to its top.
    auto reach = [height](double x, double row, double placeX, double placeRow) {
        // With a height of 120 and a foot at row 400, a place at row 350 is beside the prop and
        // just the sideways distance counts; one at row 250 is measured from the top at 280. The
        // height must not be negative, since clamp needs its low bound first.
        const double nearestRow = std::clamp(placeRow, row - height, row);
        return std::hypot(x - placeX, nearestRow - placeRow);
    };
    std::vector<Point> spots;
    // After 60 tries the search gives up, so callers may get fewer spots than wanted, or none.
    for (int step = 0; step < 60 && static_cast<int>(spots.size()) < wanted; ++step) {
        // Walk the band in a scattered order, so the spots spread over the whole width.
        const double x = 50 + std::fmod(step * 367.0, kWidth - 100.0);
        // step * 7 % 5 runs 0, 2, 4, 1, 3, so successive tries take the band's top, middle,
        // bottom, upper quarter and lower quarter.
        const double row = top + (bottom - top) * ((step * 7) % 5) / 4.0;
        bool clear = true;
        for (int j = 0; j < layout_.count && clear; ++j)
            clear = reach(x, row, layout_.spots[j].x, layout_.spots[j].below) > clearance;
        // Accepted spots are compared by x alone, so two never stand one above the other. A
        // clearance of 75 asks for more than 97.5 between them.
        for (const Point& other : spots)
            clear = clear && std::abs(x - other.x) > clearance * 1.3;
        if (clear) spots.push_back({x, row});
    }
    return spots;
}

Canvas SheetScene::bar() const {
    Canvas c(kWidth, kBarHeight);
    c.verticalGradient(0, 0, kWidth, kBarHeight, theme_.bar.lighter(0.35), theme_.bar);
    c.roundedRect(0, 0, kWidth, 7, 0, kInk, kInk, 0);
    c.roundedRect(0, 7, kWidth, 4, 0, theme_.bar.lighter(0.5), kInk, 0);
    for (int j = 0; j < layout_.count; ++j) {
        // The large start value stands when there is no second sticker, and the radius then falls
        // back to 48.
        double gap = 1e9;
        for (int k = 0; k < layout_.count; ++k)
            if (k != j)
                gap =
                    std::min(gap, std::abs(double(layout_.spots[k].barX - layout_.spots[j].barX)));
        // Half the gap to the nearest neighbour less 3 leaves 6 between plates: a gap of 90 gives
        // a radius of 42. From a gap of 102 on, 48 is the limit.
        const double radius = std::min(48.0, gap / 2 - 3);
        // The sticker's row is given in the whole design; its distance from the bottom edge is the
        // same in the bar, which lies along that edge.
        const double row = kBarHeight - (kHeight - stickers::kBarBelowTop);  // the sticker's centre
        c.circle(layout_.spots[j].barX, row + 3, radius, theme_.bar.lighter(0.55),
                 theme_.bar.darker(0.3), 3);
    }
    return c;
}

}  // namespace content
