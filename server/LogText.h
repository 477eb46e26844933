#pragma once
// Outside text as it may appear in the log: bounded in length, with every byte that could
// start a line of its own or confuse a terminal written as an escape, so no client can flood
// the log or forge a line in it.

#include <string>

namespace server {

class LogText {
  public:
    // At most `limit` bytes of `text`, escaped ("\n", "\\", "\xNN"), followed by how long the
    // whole was when it was cut.
    static std::string summary(const std::string& text, size_t limit = 200);
};

}  // namespace server
