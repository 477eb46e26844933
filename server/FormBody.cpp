/*
 * Decodes a form body into a map of names and values. parse() splits at "&" and at the first "=",
 * and only then decodes each half, so an encoded "%26" or "%3D" stays part of its text. One
 * malformed pair rejects the whole body.
 */
#include "server/FormBody.h"

namespace server {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<std::string> FormBody::percentDecode(const std::string& text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+' && plusIsSpace) {
            out += ' ';
        } else if (c == '%') {
            // Two more characters must follow: "%41" gives 'A' (4 * 16 + 1 = 65), while "%4" is
            // refused.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::map<std::string, std::string>> FormBody::parse(const std::string& body) {
    std::map<std::string, std::string> pairs;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) {
            // An empty body ends here as well and gives an empty map; "a=1&&b=2" is refused below.
            if (end == body.size()) break;  // a trailing "&" is harmless
            return std::nullopt;
        }
        size_t eq = pair.find('=');
        // A value may be empty, as in "a=", but a name may not.
        if (eq == std::string::npos || eq == 0) return std::nullopt;
        auto key = percentDecode(pair.substr(0, eq));
        auto value = percentDecode(pair.substr(eq + 1));
        if (!key || !value || key->empty()) return std::nullopt;
        // A name that comes twice is refused, not overwritten.
        if (!pairs.emplace(*key, *value).second) return std::nullopt;
    }
    return pairs;
}

}  // namespace server
