/*
 * Checks a name against a short list of ASCII characters: "a-1.png" passes, while "a/b.png", "a
 * b.png" and "a..png" are refused.
 */
#include "server/PictureName.h"

namespace server {

bool PictureName::isSafe(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

}  // namespace server
