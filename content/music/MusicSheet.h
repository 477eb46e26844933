#pragma once

#include "content/toolkit/Canvas.h"

namespace content {

class SheetBuilder;

// The frames of the music toy's sheet "game_song_img": the recorder, play and beat buttons,
// the look of a running one ("4_a_3.png", a stop sign), the three instrument buttons and the
// seven rainbow keys "3_a.png" ... "3_g.png".
class MusicSheet {
  public:
    static constexpr int kButtonSize = 88;
    static constexpr int kInstrumentSize = 80;
    static constexpr int kKeyWidth = 124, kKeyHeight = 160;

    static void addFrames(SheetBuilder& sheet);

    static Canvas recordButton();
    static Canvas playButton();
    static Canvas runningButton();
    static Canvas beatButton();
    static Canvas instrumentButton(int instrument);  // 0 piano, 1 xylophone, 2 trumpet
    static Canvas key(int index);
};

}  // namespace content
