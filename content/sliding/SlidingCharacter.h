#pragma once

#include "content/toolkit/SkeletonWriter.h"

namespace content {

// The little orange kitten beside the board, built like the menu's characters. Its animations
// follow the timer: "1" plays along (the idle loop), "2" hurries (quick hops with waving arms), "3"
// cheers over a solved picture, "4" droops when the time is up.
class SlidingCharacter {
  public:
    static constexpr double kCheerSeconds = 0.8;
    static constexpr double kSadSeconds = 2.0;

    static SkeletonWriter build();

  private:
    static void addCheer(SkeletonWriter& s);
    static void addSad(SkeletonWriter& s);
};

}  // namespace content
