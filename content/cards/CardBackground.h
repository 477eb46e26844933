#pragma once

#include "content/cards/CardDesign.h"
#include "content/toolkit/Canvas.h"

namespace content {

// A stage's background behind the card table (1024 x 614): sky, hills and a few things in the
// sky that fit the stage. Only the edges show around the table.
class CardBackground {
  public:
    static Canvas paint(const CardDesign& stage);
};

}  // namespace content
