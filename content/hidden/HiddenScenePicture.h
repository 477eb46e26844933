#pragma once

#include <string>
#include <vector>

#include "content/hidden/HiddenSceneDesign.h"
#include "content/toolkit/Canvas.h"

namespace content {

// Draws one scene and says where its things are. The picture, the icons and the data file's
// circles all come from the same design, so a circle always lies on the thing drawn there.
//
// The 25 scenes are a ladder: the first show their things big and bright on top of everything;
// further up, the things shrink to the props' size, take on the colours of the scene around
// them, stand partly behind a prop and among look-alikes of another colour. The icon always
// shows the thing whole, in the colours it has in the scene.
class HiddenScenePicture {
  public:
    static constexpr int kWidth = 1024, kHeight = 614;
    static constexpr int kBarHeight = 114;  // the game's icon bar covers the bottom
    static constexpr int kIconBox = 84;     // icons fit a square of this side

    // A thing's hit circle in the game's coordinates: origin at the lower left, y up.
    struct Circle {
        int x = 0, y = 0, radius = 0;
    };

    struct Placed {  // a prop placed by the ladder, picture pixels, y down
        HiddenArt::Kind kind;
        double x, y, size;
        Colour colour;
    };

    HiddenScenePicture(HiddenSceneDesign design, int number);

    Canvas bare() const;                  // backdrop and props, nothing to find
    Canvas full() const;                  // with every thing to find
    Canvas without(size_t hidden) const;  // every thing to find but one
    Canvas icon(size_t hidden) const;     // one thing alone, fitted to the icon box
    Canvas thing(size_t hidden) const;    // the thing alone where the scene has it
    Canvas cover() const;                 // alone, what stands in front of the things
    Circle circle(size_t hidden) const;
    static double level(int number);  // 0 for the first scene up to 1 for the last
    std::string dataJson() const;     // {"data":[x, y, radius, ...]} in data order
    const HiddenSceneDesign& design() const { return design_; }

  private:
    class Scatter;

    void climbLadder();  // sizes, colours, covers and look-alikes for this scene's level
    void paintScenery(Canvas& c) const;  // backdrop, filler, props and small props
    void paintBackdrop(Canvas& c) const;
    void paintFiller(Canvas& c) const;
    void paintSmallProps(Canvas& c, Scatter& scatter) const;
    bool isHiddenKind(HiddenArt::Kind kind) const;
    bool nearHidden(double x, double y, double size) const;  // picture pixels, y down
    void paintHidden(Canvas& c, size_t skip) const;

    HiddenSceneDesign design_;  // its things as drawn: sized and tinted for the level
    int number_;
    std::vector<Placed> covers_, lookAlikes_;
};

}  // namespace content
