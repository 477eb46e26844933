#pragma once
// An answer computed from the database and kept until it is out of date: when something it
// depends on changed (invalidate) or when it is older than its age limit (changes by other
// servers sharing the database). One thread at a time computes; while it does, the others get
// the answer it replaces at once instead of waiting, so a crowd of readers never ties up the
// threads that serve everything else.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace server {

class CachedAnswer {
  public:
    using Compute = std::function<std::string()>;
    // Without `compute` the answers are only those given to keep().
    explicit CachedAnswer(Compute compute = {},
                          std::chrono::milliseconds maxAge = std::chrono::seconds(1));

    // The kept answer if it is current, else a fresh one; throws what the computation throws.
    std::string get();
    // The kept answer when it is current, without computing or waiting for a computation.
    std::optional<std::string> current();
    // For an answer computed elsewhere: the generation to read before computing it, and the
    // answer kept as of that generation.
    std::uint64_t generation() const { return generation_; }
    void keep(std::string answer, std::uint64_t generation);
    void invalidate() { ++generation_; }

  private:
    struct Kept {
        std::string answer;
        std::uint64_t generation = 0;
        std::chrono::steady_clock::time_point at;
    };
    bool isCurrent(const Kept& kept) const;

    Compute compute_;
    std::chrono::milliseconds maxAge_;
    std::atomic<std::uint64_t> generation_{0};
    std::mutex computing_;
    std::mutex keptMutex_;
    std::optional<Kept> kept_;
};

}  // namespace server
