#pragma once
// The hit circles of a picture as the games' data files hold them: {"data":[x,y,r,x,y,r,...]}.
// The game reads them, the content generator writes them; both go through this one class so
// the two cannot drift apart. The games differ in two things, given explicitly on each call:
// which way a file's y runs, and how much of a damaged file is still trusted.

#include <string>
#include <string_view>
#include <vector>

namespace common {

class PositionsData {
  public:
    // Which way the y of a file runs. The game's coordinates have their origin at the picture's
    // lower left, y up; the generator draws with y down from the top.
    enum class YAxis {
        FromTop,    // spot the difference: y measured down from the picture's top
        FromBottom  // the hidden picture: y up from the bottom, as in the game
    };
    enum class Strictness {
        SkipBadTriples,  // any numbers; a triple holding something else is left out
        WholeFileOnly    // integers only; one bad value and the file gives no circles at all
    };
    struct Circle {  // in the game's coordinates: origin at the lower left, y up
        float x = 0, y = 0, radius = 0;
    };
    struct Reading {
        std::vector<Circle> circles;  // in file order
        std::string problem;          // what was wrong with the file; empty when it was sound
    };
    struct DrawnCircle {  // picture pixels as drawn: y down from the top
        int x = 0, y = 0, radius = 0;
    };

    // A text that is not a JSON object or lacks the "data" array gives no circles; numbers left
    // over after the last whole triple are dropped. The height turns a FromTop y around.
    static Reading read(std::string_view json, YAxis yAxis, Strictness strictness,
                        float pictureHeight);
    // The file text of the circles, in their order, ending in a newline.
    static std::string write(const std::vector<DrawnCircle>& circles, YAxis yAxis,
                             int pictureHeight);
};

}  // namespace common
