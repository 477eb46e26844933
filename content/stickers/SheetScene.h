#pragma once

#include <vector>

#include "common/StickerLayout.h"
#include "content/stickers/StickerTheme.h"
#include "content/toolkit/Canvas.h"

namespace content {

// Paints a sheet's scene (the whole window, "bg/<sheet>_back.jpg") and its bottom bar
// ("bottom/<sheet>_a.jpg"). The scene's props keep clear of the places where the shadows lie,
// so every shadow stands out on plain sky, ground or water; the bar has a round plate under
// each sticker.
class SheetScene {
  public:
    static constexpr int kBarHeight = 114;

    SheetScene(const StickerTheme& theme, const stickers::SheetLayout& layout);

    Canvas scene() const;
    Canvas bar() const;

  private:
    int horizonRow() const;  // the canvas row of the horizon
    void paintSky(Canvas& c) const;
    void paintLand(Canvas& c) const;
    void paintProps(Canvas& c) const;
    void paintProp(Canvas& c, double x, double row) const;
    void lilyPads(Canvas& c) const;
    double flowerBandBottom() const;
    static bool overPond(const stickers::StickerSpot& spot);
    // Spots along the row band [top, bottom] for things that reach `height` up from their foot,
    // keeping at least `clearance` from every shadow's place and from each other.
    std::vector<Point> freeSpots(double top, double bottom, double height, double clearance,
                                 int wanted) const;

    StickerTheme theme_;
    stickers::SheetLayout layout_;
};

}  // namespace content
