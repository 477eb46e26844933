#pragma once
// Paces the answers to one address: each address gets one answer per interval. A request that
// comes before its address's turn is held until then instead of refused, so a client looping
// on it is slowed without being invited to ask again; an address with too many held already is
// refused. One that asks less often than the interval (a monitor, a dashboard) never waits.

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server {

class StatsPacer {
  public:
    using Clock = std::chrono::steady_clock;

    StatsPacer(std::chrono::milliseconds interval, int maxHeld);

    // How long the answer to `address` asking `now` is held; nullopt when it has too many
    // held already.
    std::optional<Clock::duration> hold(const std::string& address, Clock::time_point now);

  private:
    void forgetPast(Clock::time_point now);

    const Clock::duration interval_;
    const int maxHeld_;
    std::mutex mutex_;
    std::unordered_map<std::string, Clock::time_point> nextTurn_;  // addresses with a turn ahead
    size_t forgetAt_ = 64;
};

}  // namespace server
