/*
 * Keeps the configured reply as JSON text and builds each answer from a freshly parsed copy.
 * Changes made for one mode therefore never reach the next answer, and the const methods share no
 * mutable document. replyBody() edits the copy first, serializes it, and fills in the base address
 * last, in the finished text.
 */
#include "server/InitConfig.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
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

// The key is copied into the document's allocator; an existing value is overwritten whatever its
// type.
void setInt(rapidjson::Value& object, const char* key, int value, rapidjson::Document& doc) {
    if (object.HasMember(key))
        object[key].SetInt(value);
    else
        object.AddMember(rapidjson::Value(key, doc.GetAllocator()), rapidjson::Value(value),
                         doc.GetAllocator());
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
