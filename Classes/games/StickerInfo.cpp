/*
 * Converts rows of the sheet layout table into nodes holding ready window positions. The table
 * measures heights down from the window's top, so create subtracts them from winHeight; createAll
 * repeats this for the whole table.
 */
#include "Classes/games/StickerInfo.h"

using namespace engine;

Ref<StickerInfo> StickerInfo::create(const stickers::SheetLayout& layout, float winHeight) {
    auto info = make<StickerInfo>();
    info->init();
    info->sheetLetter = layout.letter;
    info->count = layout.count;
    const float barY = winHeight - static_cast<float>(stickers::kBarBelowTop);
    // The destination arrays are fixed, so layout.count must not exceed kMaxStickers. With
    // winHeight 768, a spot 200 below the top gets y 568.
    for (int j = 0; j < layout.count; ++j) {
        const stickers::StickerSpot& spot = layout.spots[j];
        info->stickerLetters[j] = spot.letter;
        info->barPositions[j] = {static_cast<float>(spot.barX), barY};
        info->targetPositions[j] = {static_cast<float>(spot.x),
                                    winHeight - static_cast<float>(spot.below)};
    }
    return info;
}

std::vector<Ref<StickerInfo>> StickerInfo::createAll(float winHeight) {
    std::vector<Ref<StickerInfo>> sheets;
    for (const stickers::SheetLayout& layout : stickers::kSheetLayouts)
        sheets.push_back(create(layout, winHeight));
    return sheets;
}
