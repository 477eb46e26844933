#include "host/web/GlibcRandom.h"

namespace host {

void GlibcRandom::seed(unsigned seed) {
    // glibc takes the seed as a signed word, and 0 as 1.
    std::int32_t word = static_cast<std::int32_t>(seed == 0 ? 1u : seed);
    state_[0] = static_cast<std::uint32_t>(word);
    for (std::size_t i = 1; i < kDegree; ++i) {
        // 16807 * word % (2^31 - 1) without overflow (Schrage's method), as glibc does it.
        const std::int32_t hi = word / 127773, lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        state_[i] = static_cast<std::uint32_t>(word);
    }
    front_ = kSeparation;
    rear_ = 0;
    // glibc throws away the first 310 results.
    for (std::size_t i = 0; i < 10 * kDegree; ++i)
        next();
}

int GlibcRandom::next() {
    state_[front_] += state_[rear_];  // wraps modulo 2^32, as glibc's words do
    const int result = static_cast<int>(state_[front_] >> 1);
    front_ = (front_ + 1) % kDegree;
    rear_ = (rear_ + 1) % kDegree;
    return result;
}

}  // namespace host
