#include "content/sliding/SlidingSheet.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "content/jigsaw/PieceGeometry.h"

namespace content {

void SlidingSheet::addFrames(SheetBuilder& sheet) {
    sheet.add("sliding_a.png", board());
    sheet.add("sliding_d_1.png", timerFrame());
    sheet.add("sliding_d_2.png", timerBar());
    sheet.add("sliding_d_3.png", clock());
}

// Its size gives the grid: the picture fits inside the 10-point rim exactly. It also shows
// behind the board as a toy tray with little studs around its edge.
Canvas SlidingSheet::board() {
    const int picture = PieceGeometry::kPictureSize, size = picture + 2 * kRim;
    Canvas c(size, size);
    c.roundedRect(1.5, 1.5, size - 3, size - 3, 14, palette::orange, palette::outline, 3);
    for (int i = 0; i < 9; ++i) {
        const double p = 40 + i * (size - 80) / 8.0;
        for (const auto& [x, y] :
             {std::pair{p, kRim / 2.0 + 0.5}, std::pair{p, size - kRim / 2.0 - 0.5},
              std::pair{kRim / 2.0 + 0.5, p}, std::pair{size - kRim / 2.0 - 0.5, p}})
            c.circle(x, y, 2.2, palette::yellow, palette::outline, 0);
    }
    c.roundedRect(kRim - 2, kRim - 2, picture + 4, picture + 4, 3, palette::outline,
                  palette::outline, 0);
    return c;
}

// The empty track the bar runs in; its left end hides under the clock.
Canvas SlidingSheet::timerFrame() {
    Canvas c(kTimerWidth, kTimerHeight);
    c.roundedRect(2, 2, kTimerWidth - 4, kTimerHeight - 4, (kTimerHeight - 4) / 2.0,
                  palette::cream);
    const double inset = (kTimerHeight - kBarHeight) / 2.0;
    c.roundedRect(inset - 1, inset - 1, kTimerWidth - 2 * inset + 2, kBarHeight + 2,
                  kBarHeight / 2.0, palette::outline.withAlpha(0.18), palette::outline, 0);
    return c;
}

// Centred on the frame, so both share one position: green with a glossy stripe.
Canvas SlidingSheet::timerBar() {
    const int w = kTimerWidth - (kTimerHeight - kBarHeight);
    Canvas c(w, kBarHeight);
    c.roundedRect(1, 1, w - 2, kBarHeight - 2, kBarHeight / 2.0 - 1, palette::green,
                  palette::green.darker(0.3), 2);
    c.roundedRect(10, 5, w - 20, 6, 3, palette::white.withAlpha(0.55), palette::outline, 0);
    return c;
}

Canvas SlidingSheet::clock() {
    const double s = kClockSize, r = s / 2 - 8;
    Canvas c(kClockSize, kClockSize);
    // Two bells on top, like an alarm clock.
    c.circle(s / 2 - r * 0.7, s / 2 - r * 0.75, r * 0.35, palette::red.darker(0.1));
    c.circle(s / 2 + r * 0.7, s / 2 - r * 0.75, r * 0.35, palette::red.darker(0.1));
    c.circle(s / 2, s / 2 + 2, r, palette::red);
    c.circle(s / 2, s / 2 + 2, r * 0.76, palette::white, palette::outline, 3);
    for (int hour = 0; hour < 12; hour += 3) {
        const double a = hour * std::numbers::pi / 6;
        c.circle(s / 2 + std::sin(a) * r * 0.6, s / 2 + 2 - std::cos(a) * r * 0.6, 2.2,
                 palette::outline, palette::outline, 0);
    }
    c.line(s / 2, s / 2 + 2, s / 2, s / 2 + 2 - r * 0.5, palette::outline, 4);
    c.line(s / 2, s / 2 + 2, s / 2 + r * 0.38, s / 2 + 2, palette::outline, 4);
    c.circle(s / 2, s / 2 + 2, 3.5, palette::orange, palette::outline, 1.5);
    return c;
}

Canvas SlidingSheet::tileMask() {
    Canvas c(10, 10);
    c.fill(palette::white);
    return c;
}

}  // namespace content
