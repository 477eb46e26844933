#pragma once

#include "content/stickers/StickerArt.h"

namespace content {

// One sticker character: what it is, its colours and how it moves once its sheet is complete.
struct StickerLook {
    enum class Motion { Hop, Swim, Flap, Float, Wobble };

    StickerArt::Kind kind = StickerArt::Kind::Star;
    Colour main, accent;
    Motion motion = Motion::Hop;
};

}  // namespace content
