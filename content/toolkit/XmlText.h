#pragma once

#include <string>

namespace content {

// Escapes text for XML element content (sheet frame names, string-table values).
class XmlText {
  public:
    static std::string escape(const std::string& text);
};

}  // namespace content
