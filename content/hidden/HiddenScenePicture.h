#pragma once

#include <string>

#include "content/hidden/HiddenSceneDesign.h"
#include "content/toolkit/Canvas.h"

namespace content {

// Draws one scene and says where its things are. The picture, the icons and the data file's
// circles all come from the same design, so a circle always lies on the thing drawn there.
class HiddenScenePicture {
  public:
    static constexpr int kWidth = 1024, kHeight = 614;
    static constexpr int kBarHeight = 114;  // the game's icon bar covers the bottom
    static constexpr int kIconBox = 84;     // icons fit a square of this side

    // A thing's hit circle in the game's coordinates: origin at the lower left, y up.
    struct Circle {
        int x = 0, y = 0, radius = 0;
    };

    HiddenScenePicture(HiddenSceneDesign design, int number);

    Canvas bare() const;                  // backdrop and props, nothing to find
    Canvas full() const;                  // with every thing to find
    Canvas without(size_t hidden) const;  // every thing to find but one
    Canvas icon(size_t hidden) const;     // one thing alone, fitted to the icon box
    Circle circle(size_t hidden) const;
    std::string dataJson() const;  // {"data":[x, y, radius, ...]} in data order
    const HiddenSceneDesign& design() const { return design_; }

  private:
    class Scatter;

    void paintBackdrop(Canvas& c) const;
    void paintFiller(Canvas& c) const;
    void paintSmallProps(Canvas& c, Scatter& scatter) const;
    bool isHiddenKind(HiddenArt::Kind kind) const;
    bool nearHidden(double x, double y, double size) const;  // picture pixels, y down
    void paintHidden(Canvas& c, size_t skip) const;

    HiddenSceneDesign design_;
    int number_;
};

}  // namespace content
