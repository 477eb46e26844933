#pragma once

#include <string>
#include <vector>

#include "common/StickerLayout.h"
#include "content/stickers/StickerLook.h"
#include "content/toolkit/Colour.h"

namespace content {

// What one sheet shows: its scene (a kind of landscape with its colours and props) and two casts
// of characters, one for the places on the ground or low in the scene and one for the places
// high up. Each sticker takes the next character of the cast that suits its place.
struct StickerTheme {
    enum class Backdrop { Meadow, Underwater, Space, MoonGround, Snow, Beach, Pond, Night, Candy };
    enum class Props { None, Trees, Pines, Bushes, Houses, Lollipops, Seaweed, Craters, Flowers };

    char sheet = 'a';
    std::string name;  // "farm", "sea" ...
    Backdrop backdrop = Backdrop::Meadow;
    Colour skyTop, skyBottom, ground, bar;
    int horizon = 330;  // window y of the ground's top edge; places below it are low places
    Props props = Props::None;
    std::vector<StickerLook> lowCast, highCast;

    static const std::vector<StickerTheme>& all();  // one per sheet, 'a' to 's'
    static const StickerTheme& forSheet(char letter);

    // The character of every sticker of the sheet, in the layout's order.
    std::vector<StickerLook> cast(const stickers::SheetLayout& layout) const;
    bool isLowPlace(const stickers::StickerSpot& spot) const;
};

}  // namespace content
