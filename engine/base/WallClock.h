#pragma once
// The wall clock used to seed rand and to name saved files. Tests and the runner's --seed fix it.

#include <ctime>
#include <optional>

namespace engine {

class WallClock {
  public:
    static std::time_t now();                             // seconds since the epoch
    static void fix(std::optional<std::time_t> seconds);  // nullopt: the real clock again
};

}  // namespace engine
