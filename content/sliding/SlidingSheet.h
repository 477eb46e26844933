#pragma once

#include "content/toolkit/Canvas.h"
#include "content/toolkit/SheetBuilder.h"

namespace content {

// The sliding puzzle's sprite sheet: the board measure (its size gives the grid: the picture
// plus a 10-point rim on each side), and the timer with its frame, its bar and its clock.
class SlidingSheet {
  public:
    static constexpr int kRim = 10;
    static constexpr int kTimerWidth = 280, kTimerHeight = 46;
    static constexpr int kBarWidth = 252, kBarHeight = 26;
    static constexpr int kClockSize = 78;

    static void addFrames(SheetBuilder& sheet);

    static Canvas board();
    static Canvas timerFrame();
    static Canvas timerBar();
    static Canvas clock();
    static Canvas tileMask();  // "box.jpg": a white square 10 points wide
};

}  // namespace content
