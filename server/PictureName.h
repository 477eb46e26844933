#pragma once
// Which picture names may be served: plain file names, never a path.

#include <string>

namespace server {

class PictureName {
  public:
    static bool isSafe(const std::string& name);
};

}  // namespace server
