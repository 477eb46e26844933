/*
 * Returns the fixed time while one is set, otherwise the system's, without any locking.
 */
#include "engine/base/WallClock.h"

namespace engine {

namespace {
std::optional<std::time_t> g_fixed;
}

std::time_t WallClock::now() {
    return g_fixed ? *g_fixed : std::time(nullptr);
}

void WallClock::fix(std::optional<std::time_t> seconds) {
    g_fixed = seconds;
}

}  // namespace engine
