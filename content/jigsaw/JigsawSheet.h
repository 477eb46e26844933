#pragma once

#include "content/toolkit/Canvas.h"
#include "content/toolkit/SheetBuilder.h"

namespace content {

// The jigsaw's sprite sheet: the board frame, the tray panel, the guide of cut lines and, for
// each of the nine pieces, its outline picture and its mask of the same size.
class JigsawSheet {
  public:
    static constexpr int kTrayWidth = 200;  // also the width of one tray cell

    static void addFrames(SheetBuilder& sheet);

    static Canvas board();
    static Canvas tray();
    static Canvas guide();               // as large as the picture; its height is the tray view's
    static Canvas pieceMask(int piece);  // opaque white where the piece is
    static Canvas pieceOutline(int piece);
};

}  // namespace content
