/*
 * Paints one numbered background. JigsawBackground::paint() fills a canvas with that number's
 * gradient from kLooks and hands the same canvas to pattern(), which draws over it. Eight of the
 * ten numbers set small motifs on a grid of 96-pixel steps, while 2 and 7 draw long lines across
 * the window after the grid loop. Positions vary through jitter(), a hash that keeps no state, so
 * a number gives the same layout on each run.
 */
#include "content/jigsaw/JigsawBackground.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace content {

namespace {

constexpr int W = JigsawBackground::kWidth;
constexpr int H = JigsawBackground::kHeight;

struct Look {
    uint32_t top, bottom;
};
// Background n takes entry n - 1, so the order must match the cases in pattern() and the length
// must match kCount.
constexpr std::array<Look, 10> kLooks = {{{0xfff1a8, 0xffd1e8},
                                          {0xc8f7dc, 0x9fe3ff},
                                          {0xd9c8ff, 0xffc8e6},
                                          {0xbfeaff, 0xe6fbff},
                                          {0xffe0b8, 0xfff6d6},
                                          {0xd4f5c3, 0xfffac8},
                                          {0xa8e6ff, 0xc8fff0},
                                          {0xcfe6ff, 0xffffff},
                                          {0xffd6d6, 0xfff0c8},
                                          {0xe8d6ff, 0xc8f0ff}}};

// pattern() picks from these by a remainder of four, so a change in their number means changing
// each % 4 as well.
const Colour kSpots[] = {palette::white.withAlpha(0.55), palette::yellow.withAlpha(0.45),
                         palette::pink.withAlpha(0.35), palette::sky.withAlpha(0.35)};

// Pattern positions on a jittered grid, the same every run.
double jitter(int i, int j, int salt) {
    // The products are signed ints and must not overflow before the cast. Grid indices up to 11
    // and salts up to 10 fit, but a first index of 30 would not.
    const unsigned h = static_cast<unsigned>(i * 73856093) ^ static_cast<unsigned>(j * 19349663) ^
                       static_cast<unsigned>(salt * 83492791);
    // The remainder is 0 to 999, so the result runs from -0.5 to 0.499. For i = j = 0 and salt 1,
    // h is 83492791, which gives 0.791 - 0.5 = 0.291.
    return static_cast<double>(h % 1000) / 1000.0 - 0.5;
}

void pattern(Canvas& c, int number) {
    cairo_t* cr = c.cr();
    const double step = 96;
    // The extra step makes 12 columns and 8 rows, so the pattern runs on over the right and bottom
    // edges instead of stopping short of them.
    for (int j = 0; j * step < H + step; ++j) {
        for (int i = 0; i * step < W + step; ++i) {
            // Odd rows shift by half a step, 48 pixels, and the jitter moves a motif by at most 15
            // pixels each way. In background 1 the first circle lands at 0.291 * 30 = 8.73 on both
            // axes.
            const double x = i * step + (j % 2) * step / 2 + jitter(i, j, number) * 30;
            const double y = j * step + jitter(j, i, number) * 30;
            const Colour spot = kSpots[(i + j) % 4];
            switch (number) {
                case 1:
                    c.circle(x, y, 16, spot, palette::outline, 0);
                    break;
                case 3:
                    c.star(x, y, 20, 9, 5, spot, palette::outline, 0, (i * 17) % 72);
                    break;
                case 4:
                    c.circle(x, y, 22, palette::transparent, palette::white.withAlpha(0.7), 4);
                    break;
                case 5:
                    // Without the save and restore, the shift and turn of one bar would add up
                    // with those of the next.
                    cairo_save(cr);
                    cairo_translate(cr, x, y);
                    // Half of pi either way is 90 degrees, enough for each direction a symmetrical
                    // bar can take. Salt 7 differs from the 5 used for the position, so the angle
                    // does not follow the offset.
                    cairo_rotate(cr, jitter(i, j, 7) * std::numbers::pi);
                    c.roundedRect(-12, -5, 24, 10, 4, kSpots[(i * 3 + j) % 4].withAlpha(0.8),
                                  palette::outline, 0);
                    cairo_restore(cr);
                    break;
                case 6:
                    // The squares use the bare grid instead of x and y, because jitter or the row
                    // shift would break up the checkerboard.
                    if ((i + j) % 2 == 0)
                        c.roundedRect(i * step, j * step, step, step, 0,
                                      palette::white.withAlpha(0.3), palette::outline, 0);
                    break;
                case 8:
                    // One grid point in three gets a cloud, leaving room for its width. Row 0 uses
                    // columns 0, 3, 6 and 9, row 1 uses 1, 4, 7 and 10, so the clouds step
                    // sideways from row to row.
                    if ((i + 2 * j) % 3 == 0) {
                        c.circle(x - 22, y + 6, 20, palette::white.withAlpha(0.8), palette::outline,
                                 0);
                        c.circle(x, y - 6, 28, palette::white.withAlpha(0.8), palette::outline, 0);
                        c.circle(x + 24, y + 6, 20, palette::white.withAlpha(0.8), palette::outline,
                                 0);
                    }
                    break;
                case 9:
                    for (int k = 0; k < 5; ++k)
                        c.circle(x + 12 * std::cos(k * 2 * std::numbers::pi / 5),
                                 y + 12 * std::sin(k * 2 * std::numbers::pi / 5), 8,
                                 palette::white.withAlpha(0.6), palette::outline, 0);
                    c.circle(x, y, 6, palette::yellow.withAlpha(0.8), palette::outline, 0);
                    break;
                case 10:
                    if ((i + j) % 2 == 0)
                        c.star(x, y, 14, 6, 4, palette::white.withAlpha(0.7), palette::outline, 0);
                    else
                        c.circle(x, y, 8, kSpots[(i + j) % 4], palette::outline, 0);
                    break;
                // 2 and 7 end up here for each cell and get their lines after the loop.
                default:
                    break;
            }
        }
    }
    if (number == 2) {
        // The stripes rise to the right at 45 degrees. Starting at -H lets the first one end at
        // the top left corner, so the left side is striped too.
        for (int k = -H; k < W; k += 70)
            c.line(k, H, k + H, 0, palette::white.withAlpha(0.35), 26);
    }
    if (number == 7) {
        cairo_set_line_width(cr, 10);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        for (int y = 40; y < H; y += 70) {
            // With an empty path, the first cairo_line_to only sets the starting point, so no line
            // joins one wave to the next. A wave is 128 pixels long, eight to the window's width.
            cairo_new_path(cr);
            for (int x = 0; x <= W; x += 8)
                cairo_line_to(cr, x, y + 12 * std::sin(x * 2 * std::numbers::pi / 128));
            cairo_stroke(cr);
        }
    }
}

}  // namespace

Canvas JigsawBackground::paint(int number) {
    // Checked before the lookup, since 0 would index kLooks at -1.
    if (number < 1 || number > kCount) throw std::out_of_range("jigsaw background number");
    const Look look = kLooks[number - 1];
    Canvas c(W, H);
    c.verticalGradient(0, 0, W, H, Colour::hex(look.top), Colour::hex(look.bottom));
    pattern(c, number);
    return c;
}

}  // namespace content
