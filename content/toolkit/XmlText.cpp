/*
 * Replaces XML special characters in a single pass, so ampersands it inserts are not escaped
 * again; input that is already escaped will be.
 */
#include "content/toolkit/XmlText.h"

namespace content {

std::string XmlText::escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            // Apostrophes and the bytes of multi-byte UTF-8 characters pass through unchanged.
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace content
