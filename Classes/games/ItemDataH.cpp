/*
 * Reads integer triples into hit circles held by value and tests points against them. The y values
 * are taken as they stand, with no flip, so the data must already count from the bottom. The
 * reader reports through both the list and the problem text.
 */
#include "Classes/games/ItemDataH.h"

#include <rapidjson/document.h>

bool ItemDataH::isHitBy(const engine::Vec2& point) const {
    const float dx = point.x - x, dy = point.y - y;
    return dx * dx + dy * dy < radius * radius;
}

std::vector<ItemDataH> ItemDataH::readList(const std::string& json, std::string& problem) {
    problem.clear();
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        problem = "not a JSON object";
        return {};
    }
    auto data = document.FindMember("data");
    if (data == document.MemberEnd() || !data->value.IsArray()) {
        problem = "no \"data\" array";
        return {};
    }
    const auto& numbers = data->value.GetArray();
    std::vector<float> values;
    for (const auto& number : numbers) {
        // The JSON type decides, not the value: 12.0 is parsed as a double and rejects the whole
        // list.
        if (!number.IsInt()) {
            problem = "a value that is not an integer";
            return {};
        }
        values.push_back(static_cast<float>(number.GetInt()));
    }
    // This problem does not empty the result: seven numbers set the text and still give two
    // things.
    if (values.size() % 3 != 0) problem = "a length that is not a multiple of three";
    std::vector<ItemDataH> items;
    for (size_t i = 0; i + 2 < values.size(); i += 3)
        items.push_back({values[i], values[i + 1], values[i + 2]});
    return items;
}
