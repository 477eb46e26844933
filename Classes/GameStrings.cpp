/*
 * Turns a game's strings JSON into a GameStrings value. load looks the file up and hands its text
 * to parse, which fills two texts and three placements through the small helpers. A document that
 * can't be used yields nothing at all, while a missing or mistyped member leaves just its own
 * field empty.
 */
#include "Classes/GameStrings.h"

#include <rapidjson/document.h>

#include <climits>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace {
std::string stringMember(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString()) return "";
    // Read as a C string, so the text ends at the first embedded null character.
    return it->value.GetString();
}

// Truncates toward zero; values beyond int are clamped instead of overflowing.
int toInt(const rapidjson::Value& number) {
    double d = number.GetDouble();
    // The negated test also catches NaN, which becomes 0, while -3e9 gives INT_MIN. Both limits
    // come before the cast, which is undefined for values outside int.
    if (!(d > -2147483648.0)) return d != d ? 0 : INT_MIN;
    if (d >= 2147483647.0) return INT_MAX;
    return static_cast<int>(d);
}

// Anything but an array of at least five numbers counts as absent: reading past its end or
// a non-number would otherwise give garbage placements.
std::optional<GameStrings::Face> faceMember(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsArray()) return std::nullopt;
    const auto& array = it->value;
    if (array.Size() < 5) return std::nullopt;
    for (rapidjson::SizeType i = 0; i < 5; ++i) {
        if (!array[i].IsNumber()) return std::nullopt;
    }
    // Elements past the fifth are ignored. For example, [10, 20.5, 99.7, -15.5, 2] gives width 99
    // and rotation -15, while x and y keep their fractions.
    GameStrings::Face face;
    face.x = static_cast<float>(array[0].GetDouble());
    face.yFromTop = static_cast<float>(array[1].GetDouble());
    face.width = toInt(array[2]);
    face.rotation = toInt(array[3]);
    face.index = toInt(array[4]);
    return face;
}
}  // namespace

std::optional<GameStrings> GameStrings::load(const std::string& file) {
    auto* files = engine::FileUtils::getInstance();
    if (files->findFullPath(file).empty()) return std::nullopt;
    return parse(files->getStringFromFile(file));
}

std::optional<GameStrings> GameStrings::parse(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    // The object test must precede the lookups below, since FindMember requires an object.
    if (doc.HasParseError() || !doc.IsObject()) {
        engine::log("strings file: not a JSON object");
        return std::nullopt;
    }
    GameStrings strings;
    strings.opText = stringMember(doc, "opText");
    strings.edText = stringMember(doc, "edText");
    strings.opVal = faceMember(doc, "opVal");
    strings.opSubVal = faceMember(doc, "opSubVal");
    strings.edVal = faceMember(doc, "edVal");
    return strings;
}
