#pragma once

#include "content/toolkit/Canvas.h"

namespace content {

// The ten full-window backgrounds behind the board and the tray: soft two-colour gradients,
// each with its own pattern, light enough that the pieces stay the brightest thing on screen.
class JigsawBackground {
  public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 614;
    static constexpr int kCount = 10;

    static Canvas paint(int number);  // 1..10
};

}  // namespace content
