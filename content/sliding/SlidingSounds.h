#pragma once

#include "content/toolkit/Sound.h"

namespace content {

// The sliding puzzle's own sounds: the tile's slide, the clock's warnings, the kitten's voice and
// the jingles between puzzles.
class SlidingSounds {
  public:
    static Sound pieceMove();      // a short wooden slide and tick
    static Sound halfTime();       // tick-tock: half the time is gone
    static Sound alarm();          // a ringing bell that loops without a seam
    static Sound kittenSmile();    // a giggle as play starts
    static Sound kittenFail();     // "Oh no!"
    static Sound kittenSuccess();  // "Yay!"
    static Sound success();        // a rising jingle for the living picture
    static Sound replay();         // a falling "let's try again" tune
    static Sound narration();      // how to play
};

}  // namespace content
