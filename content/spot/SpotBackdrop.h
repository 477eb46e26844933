#pragma once

#include "content/spot/SpotScene.h"
#include "content/toolkit/Canvas.h"

namespace content {

// The part of a pair both pictures share: the sky, the hills and their small decorations.
class SpotBackdrop {
  public:
    static Canvas paint(const SpotScene& scene);
};

}  // namespace content
