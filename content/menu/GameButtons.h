#pragma once

#include <string>

#include "content/toolkit/Canvas.h"
#include "content/toolkit/SheetBuilder.h"

namespace content {

// The eight game buttons of the menu: a bright card per game with a picture of what the game is
// and its name underneath. Index order is the menu's: music, sketch book, stickers, hidden
// picture, spot the difference, jigsaw, sliding puzzle, matching cards.
class GameButtons {
  public:
    static constexpr int kCount = 8;
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 116;

    static std::string frameName(int index);  // "lumbra_g_1.png", "lumbra_g_3-1.png" ...
    static Canvas paint(int index);
    static void addFrames(SheetBuilder& sheet);

  private:
    static void music(Canvas& c, double cx, double cy);
    static void sketchBook(Canvas& c, double cx, double cy);
    static void stickers(Canvas& c, double cx, double cy);
    static void magnifier(Canvas& c, double cx, double cy);
    static void twoPictures(Canvas& c, double cx, double cy);
    static void jigsaw(Canvas& c, double cx, double cy);
    static void slidingTiles(Canvas& c, double cx, double cy);
    static void cards(Canvas& c, double cx, double cy);
};

}  // namespace content
