#include "server/StatsPacer.h"

#include <algorithm>

namespace server {

StatsPacer::StatsPacer(std::chrono::milliseconds interval, int maxHeld)
    : interval_(interval), maxHeld_(maxHeld) {}

// The turns of the held answers are one interval apart, the last one interval before the next
// free turn, so how many are waiting follows from that turn alone.
std::optional<StatsPacer::Clock::duration> StatsPacer::hold(const std::string& address,
                                                            Clock::time_point now) {
    std::lock_guard lock(mutex_);
    forgetPast(now);
    auto [it, added] = nextTurn_.try_emplace(address, now);
    const Clock::time_point turn = std::max(it->second, now);
    const auto ahead = turn - now;
    const auto held = (ahead + interval_ - Clock::duration(1)) / interval_;  // rounded up
    if (held > maxHeld_) return std::nullopt;
    it->second = turn + interval_;
    return ahead;
}

// Addresses whose turn has come are free again; sweeping only when the table has doubled
// keeps a crowd of addresses from making every request walk it.
void StatsPacer::forgetPast(Clock::time_point now) {
    if (nextTurn_.size() < forgetAt_) return;
    std::erase_if(nextTurn_, [now](const auto& entry) { return entry.second <= now; });
    forgetAt_ = std::max<size_t>(64, 2 * nextTurn_.size());
}

}  // namespace server
