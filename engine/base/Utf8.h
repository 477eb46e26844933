#pragma once
// UTF-8 as outside data brings it: decoding that never trusts the bytes. A malformed sequence
// (cut short, overlong, a UTF-16 half, beyond U+10FFFF) becomes U+FFFD, one for each byte it
// consumed, so text from a server or a file always turns into valid UTF-8 or UTF-16.

#include <string>
#include <string_view>

namespace engine {

class Utf8 {
  public:
    static std::string sanitized(std::string_view bytes);  // valid UTF-8, same when valid
    static bool isValid(std::string_view bytes);
    static std::u16string toUtf16(std::string_view utf8);
    static std::string fromUtf16(const std::u16string& utf16);  // lone halves become U+FFFD
};

}  // namespace engine
