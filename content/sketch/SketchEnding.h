#pragma once

#include <string>

namespace content {

class Output;

// The ending of the sketch book: the party wall "ed.jpg", the turning light "ed_a.png", the
// picture frame "ed_b.png" whose window takes the saved drawing, two cheering crayon friends
// ("ed_c-f") and falling confetti ("ed_falling").
class SketchEnding {
  public:
    // The saved drawing is shown 1024 x 522 at scale 0.68359375, 28 points above the frame's
    // centre; the frame's window is a little smaller so its border covers the drawing's edge.
    static constexpr int kFrameWidth = 760, kFrameHeight = 456;
    static constexpr int kWindowWidth = 686, kWindowHeight = 343, kWindowAboveCentre = 28;

    static void write(Output& out, const std::string& folder);
};

}  // namespace content
