#pragma once

#include <string>

namespace content {

class Output;

// The nine sounds and voices of the spot-the-difference folder.
class SpotSounds {
  public:
    static void write(Output& out, const std::string& folder);
};

}  // namespace content
