#pragma once
// The numbers of spot the difference that the game's layout and the generated pictures and
// sheet must agree on. One table for the game, which places the frames by them, and for the
// content generator, which draws the frames to these sizes.

namespace spot {

inline constexpr int kPairCount = 30;                            // picture pairs, numbered from 1
inline constexpr int kPictureWidth = 512, kPictureHeight = 614;  // each picture of a pair
inline constexpr int kBarHeight = 113;  // the bottom bar, and the shade the game lays over it
inline constexpr int kFuseWidth = 631;  // the fuse frame on the bar
// The flame's x on the fuse frame runs from kFlameEnd + kFlameTravel while the whole fuse is left
// down to kFlameEnd when it is gone; the rope under it is as long as that path.
inline constexpr int kFlameEnd = 20, kFlameTravel = 591;

}  // namespace spot
