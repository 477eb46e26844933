#include "engine/storage/SettingsStore.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/assets/AtomicFile.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr unsigned kParseFlags =
    rapidjson::kParseFullPrecisionFlag | rapidjson::kParseNanAndInfFlag;
// Not-a-number and infinities are written as such rather than breaking the document.
constexpr unsigned kWriteFlags = rapidjson::kWriteNanAndInfFlag;
using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                     rapidjson::CrtAllocator, kWriteFlags>;

std::unique_ptr<SettingsStore>& instance() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// A stored text as a number: "true"/"false" count as 1/0, anything else must be a number.
std::optional<double> numberFromText(std::string_view text) {
    text = trimmed(text);
    if (text == "true") return 1.0;
    if (text == "false") return 0.0;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> asNumber(const SettingsStore::Value& value) {
    return std::visit(Overloaded{
                          [](bool v) -> std::optional<double> { return v ? 1.0 : 0.0; },
                          [](int v) -> std::optional<double> { return v; },
                          [](float v) -> std::optional<double> { return v; },
                          [](double v) -> std::optional<double> { return v; },
                          [](const std::string& v) { return numberFromText(v); },
                      },
                      value);
}

template <class T>
std::string shortest(T number) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return error == std::errc{} ? std::string(buffer, end) : std::string{};
}

void writeValue(JsonWriter& w, const SettingsStore::Value& value) {
    std::visit(Overloaded{
                   [&](bool v) { w.Bool(v); },
                   [&](int v) { w.Int(v); },
                   // The exact double of the float reads back as the same float.
                   [&](float v) { w.Double(v); },
                   [&](double v) { w.Double(v); },
                   [&](const std::string& v) {
                       w.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
                   },
               },
               value);
}

// False for what no setting can hold (null, arrays, objects).
bool readJsonValue(const rapidjson::Value& json, SettingsStore::Value& out) {
    if (json.IsBool()) {
        out = json.GetBool();
    } else if (json.IsInt()) {
        out = json.GetInt();
    } else if (json.IsNumber()) {
        out = json.GetDouble();  // larger integers too
    } else if (json.IsString()) {
        out = std::string(json.GetString(), json.GetStringLength());
    } else {
        return false;
    }
    return true;
}

}  // namespace

SettingsStore* SettingsStore::getInstance() {
    auto& store = instance();
    if (!store) store = std::make_unique<SettingsStore>();
    return store.get();
}

void SettingsStore::destroyInstance() {
    instance().reset();
}

void SettingsStore::setFilePath(const std::string& path) {
    path_ = path;
    values_.clear();
    loaded_ = false;
}

std::string SettingsStore::getFilePath() {
    if (path_.empty()) path_ = FileUtils::getInstance()->getWritablePath() + "settings.json";
    return path_;
}

void SettingsStore::load() {
    if (loaded_) return;
    loaded_ = true;
    const std::string path = getFilePath();
    auto* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) return;  // first start

    const std::string text = files->getStringFromFile(path);
    rapidjson::Document doc;
    doc.Parse<kParseFlags>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        log("SettingsStore: %s is damaged (%s), starting from empty settings", path.c_str(),
            doc.HasParseError() ? "not JSON" : "not an object");
        return;
    }
    for (const auto& member : doc.GetObject()) {
        std::string key(member.name.GetString(), member.name.GetStringLength());
        Value value;
        if (readJsonValue(member.value, value)) {
            values_[key] = std::move(value);
        } else {
            log("SettingsStore: %s: ignoring key %s of an unsupported type", path.c_str(),
                key.c_str());
        }
    }
}

const SettingsStore::Value* SettingsStore::find(const std::string& key) {
    load();
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

bool SettingsStore::hasKey(const std::string& key) {
    return find(key) != nullptr;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    const Value* value = find(key);
    if (!value) return defaultValue;
    if (const bool* b = std::get_if<bool>(value)) return *b;
    auto number = asNumber(*value);
    return number ? *number != 0 : defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    const Value* value = find(key);
    if (!value) return defaultValue;
    if (const int* i = std::get_if<int>(value)) return *i;
    auto number = asNumber(*value);
    if (!number || std::isnan(*number)) return defaultValue;
    // Truncated toward zero, clamped to what an int holds.
    if (*number >= double(INT_MAX)) return INT_MAX;
    if (*number <= double(INT_MIN)) return INT_MIN;
    return static_cast<int>(*number);
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) {
    const Value* value = find(key);
    if (!value) return defaultValue;
    if (const float* f = std::get_if<float>(value)) return *f;
    auto number = asNumber(*value);
    return number ? static_cast<float>(*number) : defaultValue;
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) {
    const Value* value = find(key);
    if (!value) return defaultValue;
    auto number = asNumber(*value);
    return number ? *number : defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) {
    const Value* value = find(key);
    return value ? toText(*value) : defaultValue;
}

std::string SettingsStore::toText(const Value& value) {
    return std::visit(Overloaded{
                          [](bool v) { return std::string(v ? "true" : "false"); },
                          [](int v) { return std::to_string(v); },
                          [](float v) { return shortest(v); },
                          [](double v) { return shortest(v); },
                          [](const std::string& v) { return v; },
                      },
                      value);
}

void SettingsStore::set(const std::string& key, Value value) {
    load();
    if (observer_) observer_(key, toText(value));
    values_[key] = std::move(value);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    set(key, value);
}
void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    set(key, value);
}
void SettingsStore::setFloatForKey(const std::string& key, float value) {
    set(key, value);
}
void SettingsStore::setDoubleForKey(const std::string& key, double value) {
    set(key, value);
}
void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, value);
}

void SettingsStore::deleteValueForKey(const std::string& key) {
    load();
    values_.erase(key);
}

bool SettingsStore::flush() {
    load();
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : values_) {
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        writeValue(writer, value);
    }
    writer.EndObject();
    const bool written = AtomicFile::write(getFilePath(), buffer.GetString(), buffer.GetSize());
    if (flushObserver_) flushObserver_();
    return written;
}

}  // namespace engine
