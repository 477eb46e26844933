/*
 * Collects request values as text and joins them into one URL-encoded body. The numeric putData()
 * overloads format their value and pass it to the string one, so the rule that a key's first value
 * stays holds for them too.
 */
#include "Classes/Parameter.h"

#include <cstdio>

#include "Classes/Util.h"
#include "engine/base/Log.h"

namespace {
// A text longer than 511 characters would be cut to fit the buffer.
template <class T>
std::string format(const char* pattern, T value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}
}  // namespace

void Parameter::putData(const std::string& key, const std::string& value) {
    values_.emplace(key, value);  // emplace keeps an existing first value
}
void Parameter::putData(const std::string& key, int value) {
    putData(key, format("%d", value));
}
void Parameter::putData(const std::string& key, float value) {
    putData(key, format("%f", static_cast<double>(value)));
}
void Parameter::putData(const std::string& key, long value) {
    putData(key, format("%ld", value));
}
void Parameter::putData(const std::string& key, double value) {
    putData(key, format("%lf", value));
}

// Encodes byte by byte: a space becomes "%20" and the two UTF-8 bytes of é become "%C3%A9". An &
// or = inside a value is encoded too, so it cannot split a pair.
std::string Parameter::percentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '.' || c == '_' || c == '-' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Parameter::makeParameters() const {
    std::string body;
    // Each pair ends with "&", so the fixed tail can follow directly, even when there are no
    // pairs.
    for (const auto& [key, value] : values_)
        body += percentEncode(key) + "=" + percentEncode(value) + "&";
    body += "os=android&language=" + Util::getLanguage();
    engine::log("____ %s, Make Parametar :: %s", "makeParameters", body.c_str());
    return body;
}
