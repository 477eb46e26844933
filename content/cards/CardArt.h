#pragma once

#include "content/cards/CardDesign.h"
#include "content/toolkit/Canvas.h"

namespace content {

// The frames of the card game's sheets, in the house style.
class CardArt {
  public:
    static constexpr int kCardWidth = 140, kCardHeight = 190;
    // The table frame is as wide as the window and centred 345 points below its top, so that
    // the card holder made of it shares the stage layer's coordinates.
    static constexpr int kTableWidth = 1024, kTableHeight = 538;
    static constexpr int kRewardSize = 300;

    static Canvas table();
    static Canvas back(const CardDesign& stage);
    static Canvas face(const CardDesign& stage, int number);  // number 1 to 6
    static Canvas reward(const CardDesign& stage);
};

}  // namespace content
