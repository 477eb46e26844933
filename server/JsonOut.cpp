#include "server/JsonOut.h"

#include "engine/base/Utf8.h"

namespace server {

void JsonOut::text(const std::string& value) {
    const std::string clean = engine::Utf8::sanitized(value);
    writer_.String(clean.data(), static_cast<rapidjson::SizeType>(clean.size()));
}

void JsonOut::texts(const std::vector<std::string>& values) {
    writer_.StartArray();
    for (const std::string& value : values)
        text(value);
    writer_.EndArray();
}

void JsonOut::textField(const char* key, const std::string& value) {
    writer_.Key(key);
    text(value);
}

void JsonOut::intField(const char* key, long long value) {
    writer_.Key(key);
    writer_.Int64(value);
}

}  // namespace server
