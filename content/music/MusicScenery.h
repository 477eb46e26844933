#pragma once

#include "content/toolkit/Canvas.h"

namespace content {

// The music toy's large pictures: the backdrop behind the keyboard (one at the start and one
// in each key's colour), the top bar that holds the buttons and the keyboard's wooden base.
class MusicScenery {
  public:
    static constexpr int kWidth = 1024;
    static constexpr int kBackdropHeight = 440;
    static constexpr int kBarHeight = 104;
    static constexpr int kKeyboardHeight = 260;  // the characters stand on its top edge

    static Canvas backdrop(int key);  // key -1: the one shown before any key is played
    static Canvas topBar();
    static Canvas keyboardBase();
};

}  // namespace content
