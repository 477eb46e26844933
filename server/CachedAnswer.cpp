/*
 * Keeps one computed string with the generation and time it belongs to. computing_ admits one
 * computing thread, while keptMutex_ guards kept_ and is held only briefly, so readers are not
 * blocked during a computation.
 */
#include "server/CachedAnswer.h"

namespace server {

CachedAnswer::CachedAnswer(Compute compute, std::chrono::milliseconds maxAge)
    : compute_(std::move(compute)), maxAge_(maxAge) {}

bool CachedAnswer::isCurrent(const Kept& kept) const {
    return kept.generation == generation_ && std::chrono::steady_clock::now() - kept.at < maxAge_;
}

std::optional<std::string> CachedAnswer::current() {
    std::lock_guard lock(keptMutex_);
    if (kept_ && isCurrent(*kept_)) return kept_->answer;
    return std::nullopt;
}

void CachedAnswer::keep(std::string answer, std::uint64_t generation) {
    std::lock_guard lock(keptMutex_);
    kept_ = Kept{std::move(answer), generation, std::chrono::steady_clock::now()};
}

std::string CachedAnswer::get() {
    std::unique_lock computing(computing_, std::try_to_lock);
    {
        std::lock_guard lock(keptMutex_);
        // A thread that failed to get computing_ takes even an outdated answer here.
        if (kept_ && (isCurrent(*kept_) || !computing)) return kept_->answer;
    }
    if (!computing) {  // nothing kept yet: wait for the first answer
        computing.lock();
        std::lock_guard lock(keptMutex_);
        if (kept_ && isCurrent(*kept_)) return kept_->answer;
    }
    // The generation before computing: a change while it runs leaves the answer out of date.
    const std::uint64_t generation = generation_;
    // If generation 4 was read and invalidate() makes it 5 meanwhile, the result is kept under 4
    // and the next get() computes again. A throw leaves the earlier answer in place.
    std::string answer = compute_();
    std::lock_guard lock(keptMutex_);
    kept_ = Kept{answer, generation, std::chrono::steady_clock::now()};
    return answer;
}

}  // namespace server
