#pragma once

#include "content/toolkit/SkeletonWriter.h"

namespace content {

// The skeleton shown over a finished scene: a beaming star with "Well done!" that bounces and
// sways in its animation "1", surrounded by twinkling little stars. Its origin is its centre,
// since the game places it at the middle of the screen.
class HiddenEnding {
  public:
    static SkeletonWriter skeleton();
};

}  // namespace content
