/*
 * Turns a picture's JSON text into hit circles and tests points against them. Both sides must use
 * the picture's bottom-left origin, so listFromJson flips y once while reading and isHitBy
 * compares coordinates directly.
 */
#include "Classes/games/ItemData.h"

#include <rapidjson/document.h>

bool ItemData::isHitBy(const engine::Vec2& point) const {
    const float dx = point.x - x, dy = point.y - y;
    // Comparing squares avoids a root; a point exactly on the rim misses, and radius 0 is never
    // hit.
    return dx * dx + dy * dy < radius * radius;
}

std::vector<std::unique_ptr<ItemData>> ItemData::listFromJson(const std::string& json,
                                                              float pictureHeight) {
    std::vector<std::unique_ptr<ItemData>> items;
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return items;
    auto data = doc.FindMember("data");
    if (data == doc.MemberEnd() || !data->value.IsArray()) return items;
    const auto& values = data->value;
    // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty array from
    // wrapping around.
    for (rapidjson::SizeType i = 0; i + 2 < values.Size(); i += 3) {
        if (!values[i].IsNumber() || !values[i + 1].IsNumber() || !values[i + 2].IsNumber())
            continue;
        // With pictureHeight 600, the triple 100, 50, 30 becomes centre (100, 550), radius 30.
        items.push_back(std::make_unique<ItemData>(values[i].GetFloat(),
                                                   pictureHeight - values[i + 1].GetFloat(),
                                                   values[i + 2].GetFloat()));
    }
    return items;
}
