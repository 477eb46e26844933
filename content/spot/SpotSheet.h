#pragma once

#include "common/SpotLayout.h"
#include "content/toolkit/Canvas.h"
#include "content/toolkit/SheetBuilder.h"

namespace content {

// The frames of "game_wrongpic_img": the bottom bar, the fuse with its bomb and flame, the
// explosion and what is left of it, and the found and miss marks.
class SpotSheet {
  public:
    static constexpr int kBarWidth = 1024, kBarHeight = spot::kBarHeight;
    static constexpr int kFuseWidth = spot::kFuseWidth, kFuseHeight = 32;
    static constexpr int kRopeWidth = spot::kFlameTravel, kRopeHeight = 14;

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
