#pragma once

#include "content/stickers/StickerLook.h"
#include "content/toolkit/Canvas.h"
#include "content/toolkit/SkeletonWriter.h"

namespace content {

// The three pictures and the skeleton of one sticker, all made from one drawing of its
// character: the sticker as it lies on the bar (smaller, with a white sticker edge), its shadow
// (the character's silhouette, exactly where the character snaps to) and the character itself,
// a skeleton whose animation "animation" is a short loop of its motion. The drawing is cut to
// what is drawn, around its centre, so shadow and character share one middle.
class StickerCharacter {
  public:
    static constexpr int kDrawSize = 104;   // the character's size on the scene
    static constexpr int kBarSize = 82;     // the longest side of a sticker on the bar
    static constexpr int kStickerEdge = 4;  // white edge around a bar sticker
    static constexpr int kStickerBorder = kStickerEdge + 3;  // the edge and its drop shadow
    static constexpr double kLoopSeconds = 1.6;

    explicit StickerCharacter(StickerLook look);

    const Canvas& picture() const { return picture_; }
    // The sticker with its edge; its longest side without the edge is at most `longestSide`.
    Canvas sticker(int longestSide = kBarSize) const;
    Canvas shadow() const;
    SkeletonWriter skeleton() const;

  private:
    static Canvas drawn(const StickerLook& look);
    void animate(SkeletonWriter& s) const;

    StickerLook look_;
    Canvas picture_;
};

}  // namespace content
