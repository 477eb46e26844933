#pragma once

#include "content/toolkit/Canvas.h"
#include "content/toolkit/SheetBuilder.h"

namespace content {

// The frames of "game_wrongpic_img": the bottom bar, the fuse with its bomb and flame, the
// explosion and what is left of it, and the found and miss marks.
class SpotSheet {
  public:
    static constexpr int kBarWidth = 1024, kBarHeight = 113;
    static constexpr int kFuseWidth = 631, kFuseHeight = 32;  // the flame burns from 611 to 20
    static constexpr int kRopeWidth = 591, kRopeHeight = 14;

    static void addFrames(SheetBuilder& sheet);

    static Canvas bar();
    static Canvas fuseFrame();
    static Canvas rope();
    static Canvas bomb(bool blink);
    static Canvas explosion(bool big);
    static Canvas flame(bool leaning);
    static Canvas remains();
    static Canvas foundMark();
    static Canvas missMark();
};

}  // namespace content
