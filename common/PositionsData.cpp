/*
 * Converts hit circles between their JSON text and coordinates. Reading narrows down from the
 * object to its data array to the triples, and reports trouble in the problem text, so a result
 * can carry both circles and a problem. Writing does the reverse for circles drawn with y down.
 */
#include "common/PositionsData.h"

#include <rapidjson/document.h>

namespace common {

namespace {

using Strictness = PositionsData::Strictness;

bool acceptable(const rapidjson::Value& value, Strictness strictness) {
    // A number written as 12.0 is not an integer to rapidjson, so WholeFileOnly refuses it.
    return strictness == Strictness::WholeFileOnly ? value.IsInt() : value.IsNumber();
}

float numberOf(const rapidjson::Value& value, Strictness strictness) {
    return strictness == Strictness::WholeFileOnly ? static_cast<float>(value.GetInt())
                                                   : value.GetFloat();
}

}  // namespace

PositionsData::Reading PositionsData::read(std::string_view json, YAxis yAxis,
                                           Strictness strictness, float pictureHeight) {
    Reading reading;
    rapidjson::Document document;
    document.Parse(json.data(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        reading.problem = "not a JSON object";
        return reading;
    }
    auto data = document.FindMember("data");
    if (data == document.MemberEnd() || !data->value.IsArray()) {
        reading.problem = "no \"data\" array";
        return reading;
    }
    const auto& values = data->value;
    // Checked before the first circle is stored, so that one bad value leaves the list empty
    // instead of cut short.
    if (strictness == Strictness::WholeFileOnly)
        for (const auto& value : values.GetArray())
            if (!acceptable(value, strictness)) {
                reading.problem = "a value that is not an integer";
                return reading;
            }
    // This does not end the reading: seven values still give two circles, and the loop drops the
    // seventh.
    if (values.Size() % 3 != 0) reading.problem = "a length that is not a multiple of three";
    for (rapidjson::SizeType i = 0; i + 2 < values.Size(); i += 3) {
        if (!acceptable(values[i], strictness) || !acceptable(values[i + 1], strictness) ||
            !acceptable(values[i + 2], strictness)) {
            // Replaces an earlier length problem, so the last one found is reported.
            reading.problem = "a triple that is not three numbers";
            continue;
        }
        const float y = numberOf(values[i + 1], strictness);
        reading.circles.push_back({numberOf(values[i], strictness),
                                   yAxis == YAxis::FromTop ? pictureHeight - y : y,
                                   numberOf(values[i + 2], strictness)});
    }
    return reading;
}

std::string PositionsData::write(const std::vector<DrawnCircle>& circles, YAxis yAxis,
                                 int pictureHeight) {
    std::string json = "{\"data\":[";
    for (size_t i = 0; i < circles.size(); ++i) {
        const DrawnCircle& c = circles[i];
        // A circle drawn at y 100 in a 614 high picture is written as 100 for FromTop and 514 for
        // FromBottom; read turns both into 514.
        const int y = yAxis == YAxis::FromTop ? c.y : pictureHeight - c.y;
        if (i > 0) json += ",";
        json += std::to_string(c.x) + "," + std::to_string(y) + "," + std::to_string(c.radius);
    }
    return json + "]}\n";
}

}  // namespace common
