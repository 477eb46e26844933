#pragma once
// One sheet of the sticker board as data: its letter, and for each sticker its letter, where it
// lies on the bottom bar and where its shadow waits on the scene. Positions are in window
// coordinates, worked out from the window height the game was created with.

#include <vector>

#include "common/StickerLayout.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class StickerInfo : public engine::Node {
  public:
    static engine::Ref<StickerInfo> create(const stickers::SheetLayout& layout, float winHeight);
    // Every sheet of the layout table, in table order.
    static std::vector<engine::Ref<StickerInfo>> createAll(float winHeight);

    char sheetLetter = 'a';
    int count = 0;
    engine::Vec2 barPositions[stickers::kMaxStickers];
    engine::Vec2 targetPositions[stickers::kMaxStickers];
    char stickerLetters[stickers::kMaxStickers] = {};
};
