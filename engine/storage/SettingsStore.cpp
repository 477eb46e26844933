#include "engine/storage/SettingsStore.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/AtomicFile.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Numbers arrive as their text and are converted with from_chars: exact, and clear of the
// JSON library's full-precision path, which reads out of bounds on some long mantissas.
// Iterative: the reader keeps its own stack on the heap, so no depth of nesting can exhaust the
// thread's stack; the collector still stops at kMaxNesting, as no setting is nested at all.
constexpr unsigned kParseFlags = rapidjson::kParseNumbersAsStringsFlag |
                                 rapidjson::kParseNanAndInfFlag | rapidjson::kParseIterativeFlag;
constexpr int kMaxNesting = 32;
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

// Reads the top-level members of a settings file one by one, so that a file damaged half-way
// (a cut-off write of another program, a bad byte) still gives every setting before the damage.
// A member counts only once the next member or the closing brace follows it: a number cut off
// at the damage might have lost digits. Members holding arrays or objects are skipped.
class SettingsCollector
    : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, SettingsCollector> {
  public:
    std::map<std::string, SettingsStore::Value> values;
    std::vector<std::string> skipped;  // keys of values no setting can hold
    bool topIsObject = false;
    bool tooDeep = false;  // reading stopped at kMaxNesting

    bool Null() { return scalar(std::nullopt); }
    bool Bool(bool b) { return scalar(SettingsStore::Value(b)); }
    bool Int(int i) { return scalar(SettingsStore::Value(i)); }
    // With numbers as text the reader hands every number to RawNumber.
    bool Uint(unsigned u) { return scalar(SettingsStore::Value(double(u))); }
    bool Int64(int64_t i) { return scalar(SettingsStore::Value(double(i))); }
    bool Uint64(uint64_t u) { return scalar(SettingsStore::Value(double(u))); }
    bool Double(double d) { return scalar(SettingsStore::Value(d)); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const char* end = text + length;
        int whole = 0;
        if (auto [at, error] = std::from_chars(text, end, whole); error == std::errc{} && at == end)
            return scalar(SettingsStore::Value(whole));
        double number = 0;
        auto [at, error] = std::from_chars(text, end, number);
        if (error == std::errc{} && at == end) return scalar(SettingsStore::Value(number));
        return specialNumber(std::string_view(text, length));
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return scalar(SettingsStore::Value(std::string(text, length)));
    }
    bool StartObject() {
        if (!deeper()) return false;
        if (depth_++ == 0) {
            topIsObject = true;
            return true;
        }
        return nested();
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (depth_ == 1) {
            commit();
            key_.assign(text, length);
        }
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return end(); }
    bool StartArray() {
        if (!deeper()) return false;
        if (depth_++ == 0) return true;  // not an object: nothing is kept
        return nested();
    }
    bool EndArray(rapidjson::SizeType) { return end(); }

  private:
    bool deeper() {
        if (depth_ < kMaxNesting) return true;
        tooDeep = true;
        return false;  // ends the reading there, like other damage
    }
    // NaN and the infinities, which the writer stores as such; a number out of range is no
    // setting (from_chars refuses it) and stops the reading like other damage.
    bool specialNumber(std::string_view text) {
        if (text == "NaN") return scalar(SettingsStore::Value(std::nan("")));
        if (text == "Infinity") return scalar(SettingsStore::Value(HUGE_VAL));
        if (text == "-Infinity") return scalar(SettingsStore::Value(-HUGE_VAL));
        return false;
    }
    bool scalar(std::optional<SettingsStore::Value> value) {
        if (depth_ != 1 || !topIsObject) return true;
        if (value)
            pending_ = std::move(value);
        else
            skipped.push_back(key_);
        return true;
    }
    bool nested() {
        if (depth_ == 2 && topIsObject) skipped.push_back(key_);
        return true;
    }
    bool end() {
        if (--depth_ == 0) commit();
        return true;
    }
    void commit() {
        if (pending_) values[key_] = std::move(*pending_);
        pending_.reset();
    }

    int depth_ = 0;
    std::string key_;
    std::optional<SettingsStore::Value> pending_;
};

// Keeps the damaged file beside the new one for whoever wants to look at it or recover more.
void keepDamagedCopy(const std::string& path, const std::string& text) {
    const std::string copy = path + ".damaged";
    if (!AtomicFile::write(copy, text.data(), text.size()))
        log("SettingsStore: could not keep a copy of the damaged file as %s", copy.c_str());
}
// A process killed in the middle of a flush leaves its temporary file (the target's name with
// ".tmp-" and six letters) behind; the next start removes those of this file.
void removeLeftTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string prefix = target.filename().string() + ".tmp-";
    const size_t nameLength = prefix.size() + 6;
    std::error_code error;
    fs::directory_iterator entries(target.parent_path().empty() ? "." : target.parent_path(),
                                   error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (name.size() != nameLength || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code removeError;
        if (entries->is_regular_file(removeError) && fs::remove(entries->path(), removeError))
            log("SettingsStore: removed %s, left by an interrupted write", name.c_str());
    }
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
    removeLeftTemporaries(path);
    auto* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) return;  // first start

    const std::string text = files->getStringFromFile(path);
    SettingsCollector collector;
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text.c_str());
    // The text may hold NUL bytes; the reader stops at the first, which then counts as damage.
    const rapidjson::ParseResult result = reader.Parse<kParseFlags>(stream, collector);
    const bool complete = result && text.find('\0') == std::string::npos;
    for (const std::string& key : collector.skipped)
        log("SettingsStore: %s: ignoring key %s of an unsupported type", path.c_str(), key.c_str());
    if (!complete || !collector.topIsObject) {
        const char* why = collector.tooDeep        ? "nested too deep"
                          : !result                ? rapidjson::GetParseError_En(result.Code())
                          : !collector.topIsObject ? "not an object"
                                                   : "a NUL byte";
        log("SettingsStore: %s is damaged (%s at byte %zu); kept %zu settings read before the "
            "damage, the damaged file is kept as %s.damaged",
            path.c_str(), why, result ? text.find('\0') : result.Offset(),
            collector.topIsObject ? collector.values.size() : size_t(0), path.c_str());
        keepDamagedCopy(path, text);
        if (!collector.topIsObject) return;
    }
    values_ = std::move(collector.values);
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
