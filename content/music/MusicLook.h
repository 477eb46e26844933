#pragma once

#include "content/toolkit/Canvas.h"

namespace content {

// What the music toy's pictures share: the rainbow colour of each key (C red ... B purple)
// and the eighth-note sign drawn on keys and backgrounds.
class MusicLook {
  public:
    static constexpr int kKeys = 7;

    static Colour keyColour(int key);
    // An eighth note whose head is centred at (x, y); size is the head's width.
    static void eighthNote(Canvas& c, double x, double y, double size, Colour fill,
                           double outlineWidth = 3);
};

}  // namespace content
