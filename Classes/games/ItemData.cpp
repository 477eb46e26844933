/*
 * Reads difference circles from a pair's data text through the shared position reader and tests
 * points against them.
 */
#include "Classes/games/ItemData.h"

#include "common/PositionsData.h"

using common::PositionsData;

bool ItemData::isHitBy(const engine::Vec2& point) const {
    const float dx = point.x - x, dy = point.y - y;
    // Squares are compared, so no root is needed: with radius 5 an offset of (3, 3) hits at 18,
    // while (3, 4) gives 25 and misses.
    return dx * dx + dy * dy < radius * radius;
}

std::vector<std::unique_ptr<ItemData>> ItemData::listFromJson(const std::string& json,
                                                              float pictureHeight) {
    const PositionsData::Reading reading =
        PositionsData::read(json, PositionsData::YAxis::FromTop,
                            PositionsData::Strictness::SkipBadTriples, pictureHeight);
    std::vector<std::unique_ptr<ItemData>> items;
    for (const PositionsData::Circle& c : reading.circles)
        items.push_back(std::make_unique<ItemData>(c.x, c.y, c.radius));
    return items;
}
