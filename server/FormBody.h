#pragma once
// Reads an application/x-www-form-urlencoded body ("a=1&b=2") into ordered pairs.

#include <map>
#include <optional>
#include <string>

namespace server {

class FormBody {
  public:
    // Nullopt when the body is not a well-formed form: a pair without "=", an empty key,
    // a broken percent escape or a key given twice.
    static std::optional<std::map<std::string, std::string>> parse(const std::string& body);
    // "+" is a space in a form; in a URL path it stands for itself.
    static std::optional<std::string> percentDecode(const std::string& text,
                                                    bool plusIsSpace = true);
};

}  // namespace server
