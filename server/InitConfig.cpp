#include "server/InitConfig.h"

#include "server/PictureName.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>

namespace server {

namespace {
std::string serialize(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

// The search resumes after the inserted text, so a replacement that contains `from` is not
// expanded again. `from` must not be empty, as it would match at every position and the loop would
// not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

// The status object of the reply, created when absent.
rapidjson::Value& statusInfo(rapidjson::Document& doc) {
    if (!doc.HasMember("status_info") || !doc["status_info"].IsObject()) {
        // A "status_info" of another type is removed first, because AddMember does not look for an
        // existing key and would leave two.
        doc.RemoveMember("status_info");
        doc.AddMember("status_info", rapidjson::Value(rapidjson::kObjectType), doc.GetAllocator());
    }
    return doc["status_info"];
}

void setInt(rapidjson::Value& object, const char* key, int value, rapidjson::Document& doc) {
    if (object.HasMember(key))
        object[key].SetInt(value);
    else
        object.AddMember(rapidjson::Value(key, doc.GetAllocator()), rapidjson::Value(value),
                         doc.GetAllocator());
}
enum class Kind { Object, Array, Int, Number, String };

bool is(const rapidjson::Value& value, Kind kind) {
    switch (kind) {
        case Kind::Object:
            return value.IsObject() || value.IsNull();
        case Kind::Array:
            return value.IsArray() || value.IsNull();
        case Kind::Int:
            return value.IsInt() || value.IsNull();
        case Kind::Number:
            return value.IsNumber() || value.IsNull();
        case Kind::String:
            return value.IsString() || value.IsNull();
    }
    return false;
}

const char* nameOf(Kind kind) {
    switch (kind) {
        case Kind::Object:
            return "an object";
        case Kind::Array:
            return "an array";
        case Kind::Int:
            return "an integer";
        case Kind::Number:
            return "a number";
        case Kind::String:
            return "a string";
    }
    return "?";
}

struct Field {
    const char* key;
    Kind kind;
};

// The keys of one object of the reply that the app reads, each with the type it reads.
void checkFields(const rapidjson::Value& object, const std::string& where,
                 std::initializer_list<Field> fields, std::vector<std::string>& problems) {
    for (const Field& f : fields)
        if (object.HasMember(f.key) && !is(object[f.key], f.kind))
            problems.push_back(where + "\"" + f.key + "\" must be " + nameOf(f.kind));
}

std::string text(const rapidjson::Value& object, const char* key) {
    return object.HasMember(key) && object[key].IsString() ? object[key].GetString() : "";
}

void checkPicture(const std::string& url, const std::string& imagesDir,
                  std::vector<std::string>& problems) {
    const std::string prefix = "{base}/images/";
    if (url.rfind(prefix, 0) != 0) return;  // elsewhere: not ours to check
    const std::string name = url.substr(prefix.size());
    if (!PictureName::isSafe(name))
        problems.push_back("the picture name \"" + name + "\" is not a plain file name");
    else if (!std::filesystem::is_regular_file(std::filesystem::path(imagesDir) / name))
        problems.push_back("the picture " + name + " is not in " + imagesDir);
}
}  // namespace

InitConfig InitConfig::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the configuration " + path);
    std::stringstream text;
    text << in.rdbuf();
    try {
        return fromText(text.str());
    } catch (const std::runtime_error& e) {
        // Adds the file name, which fromText() does not know, to the parse or format error.
        throw std::runtime_error(path + ": " + e.what());
    }
}

InitConfig InitConfig::fromText(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError())
        throw std::runtime_error(std::string("invalid JSON at offset ") +
                                 std::to_string(doc.GetErrorOffset()) + ": " +
                                 rapidjson::GetParseError_En(doc.GetParseError()));
    if (!doc.IsObject() || !doc.HasMember("reply") || !doc["reply"].IsObject())
        throw std::runtime_error("the configuration needs an object \"reply\"");
    InitConfig config;
    config.replyJson_ = serialize(doc["reply"]);
    return config;
}

std::vector<std::string> InitConfig::problems(const std::string& imagesDir) const {
    rapidjson::Document doc;
    doc.Parse(replyJson_.c_str());
    std::vector<std::string> problems;
    checkFields(doc, "",
                {{"status_info", Kind::Object},
                 {"youtube_info", Kind::Object},
                 {"more_info", Kind::Object},
                 {"popup_list", Kind::Array},
                 {"popup_period", Kind::Int},
                 {"review_period", Kind::Int},
                 {"time", Kind::Number}},
                problems);
    if (!problems.empty()) return problems;
    if (doc.HasMember("status_info") && doc["status_info"].IsObject())
        checkFields(doc["status_info"], "status_info: ",
                    {{"use_banner", Kind::Int},
                     {"use_interstitial", Kind::Int},
                     {"language", Kind::String},
                     {"version_code", Kind::Int},
                     {"active", Kind::Int}},
                    problems);
    if (doc.HasMember("youtube_info") && doc["youtube_info"].IsObject()) {
        checkFields(doc["youtube_info"],
                    "youtube_info: ", {{"link", Kind::String}, {"img", Kind::String}}, problems);
        checkPicture(text(doc["youtube_info"], "img"), imagesDir, problems);
    }
    if (doc.HasMember("more_info") && doc["more_info"].IsObject()) {
        checkFields(doc["more_info"], "more_info: ",
                    {{"view_order", Kind::Int},
                     {"package", Kind::String},
                     {"icon", Kind::String},
                     {"apple_id", Kind::String}},
                    problems);
        checkPicture(text(doc["more_info"], "icon"), imagesDir, problems);
    }
    if (doc.HasMember("popup_list") && doc["popup_list"].IsArray()) {
        int index = 0;
        for (const auto& popup : doc["popup_list"].GetArray()) {
            const std::string where = "popup_list[" + std::to_string(index++) + "]: ";
            if (!popup.IsObject()) {
                problems.push_back(where + "must be an object");
                continue;
            }
            checkFields(popup, where,
                        {{"view_order", Kind::Int},
                         {"package", Kind::String},
                         {"img_text", Kind::String},
                         {"img_url", Kind::String},
                         {"img", Kind::String},
                         {"fix_date", Kind::Number}},
                        problems);
            // The app shows only popups with both parts of the picture's address.
            const std::string img = text(popup, "img"), url = text(popup, "img_url");
            if (!img.empty() && !url.empty()) checkPicture(url + img, imagesDir, problems);
        }
    }
    return problems;
}

// Gives 0 when the version is absent or not an integer that fits an int.
int InitConfig::versionCode() const {
    rapidjson::Document doc;
    doc.Parse(replyJson_.c_str());
    if (doc.HasMember("status_info") && doc["status_info"].IsObject()) {
        const auto& status = doc["status_info"];
        if (status.HasMember("version_code") && status["version_code"].IsInt())
            return status["version_code"].GetInt();
    }
    return 0;
}

std::string InitConfig::replyBody(InitMode mode, const std::string& base, long long nowMs,
                                  const std::optional<int>& versionCode) const {
    if (mode == InitMode::Empty) return "";
    // Cut off in the middle of a key, so a JSON parser has to reject it.
    if (mode == InitMode::Broken) return "{\"status_info\": {\"active\": 1, \"versi";

    rapidjson::Document doc;
    doc.Parse(replyJson_.c_str());
    if (!doc.HasMember("time"))
        doc.AddMember("time", rapidjson::Value(static_cast<int64_t>(nowMs)), doc.GetAllocator());
    int configured = this->versionCode();
    if (versionCode) setInt(statusInfo(doc), "version_code", *versionCode, doc);
    if (mode == InitMode::Maintenance) setInt(statusInfo(doc), "active", 0, doc);
    if (mode == InitMode::Update)
        setInt(statusInfo(doc), "version_code", versionCode.value_or(configured) + 1, doc);

    std::string body = serialize(doc);
    // Works on the serialized text and so reaches strings at any depth. `base` goes in unescaped
    // and must not contain quotes or backslashes.
    replaceAll(body, "{base}", base);
    return body;
}

}  // namespace server
