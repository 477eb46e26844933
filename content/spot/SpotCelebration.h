#pragma once

#include "content/toolkit/SkeletonWriter.h"

namespace content {

// The skeleton "ed_1" shown over the pictures when every difference is found: a banner that
// bounces, a happy sun and stars that spin around it. Animation "1" loops every second.
class SpotCelebration {
  public:
    static SkeletonWriter skeleton();
};

}  // namespace content
