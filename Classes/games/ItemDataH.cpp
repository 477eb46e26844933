/*
 * Tests touches against hidden things and loads their list through the shared position reader, in
 * its whole-file mode.
 */
#include "Classes/games/ItemDataH.h"

#include <utility>

#include "common/PositionsData.h"

using common::PositionsData;

bool ItemDataH::isHitBy(const engine::Vec2& point) const {
    const float dx = point.x - x, dy = point.y - y;
    return dx * dx + dy * dy < radius * radius;
}

std::vector<ItemDataH> ItemDataH::readList(const std::string& json, std::string& problem) {
    PositionsData::Reading reading = PositionsData::read(
        json, PositionsData::YAxis::FromBottom, PositionsData::Strictness::WholeFileOnly, 0);
    // The reader's message replaces whatever the caller's string held, so an old problem does not
    // survive a new read.
    problem = std::move(reading.problem);
    std::vector<ItemDataH> items;
    for (const PositionsData::Circle& c : reading.circles)
        items.push_back({c.x, c.y, c.radius});
    return items;
}
