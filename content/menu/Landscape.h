#pragma once

#include "content/toolkit/Canvas.h"

namespace content {

// The menu's scrolling landscape: sky, clouds and a ridge of hills above a wide meadow. The menu
// places two copies side by side and scrolls by one width, so everything is drawn periodic in x:
// the right edge continues into the left edge without a seam. The side characters stand on the
// hill tops, whose heights are fixed here.
class Landscape {
  public:
    static constexpr int kWidth = 2048;  // also how far the menu scrolls
    static constexpr int kHeight = 614;

    struct Spot {
        double x, y;  // picture pixels, y down
    };

    static Canvas paint();
    static double ridgeY(double x);  // the ridge line at x, y down

  private:
    static void sky(Canvas& c);
    static void ridge(Canvas& c);
    static void meadow(Canvas& c);
    static void scenery(Canvas& c);
};

}  // namespace content
