/*
 * Each draw advances one 64-bit state that wraps by unsigned overflow, so results depend on the
 * seed and the order of calls.
 */
#include "content/toolkit/SeededRandom.h"

namespace content {

SeededRandom SeededRandom::fromNumber(uint64_t number) {
    return SeededRandom(0x9e3779b97f4a7c15ULL * number);
}

SeededRandom SeededRandom::fromText(std::string_view text) {
    uint64_t state = 88172645463325252ULL;
    // The cast keeps bytes above 127 positive where char is signed.
    for (char c : text)
        state = state * 31 + static_cast<uint8_t>(c);
    return SeededRandom(state);
}

uint64_t SeededRandom::step() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return state_;
}

double SeededRandom::next() {
    return static_cast<double>(step() >> 11) / static_cast<double>(1ULL << 53);
}

uint32_t SeededRandom::bits() {
    return static_cast<uint32_t>(step() >> 33);
}

// `count` must be above 0, or the modulo divides by zero.
int SeededRandom::below(int count) {
    return static_cast<int>(bits() % static_cast<uint32_t>(count));
}

double SeededRandom::jitter(double amount) {
    return (below(2001) - 1000) / 1000.0 * amount;
}

}  // namespace content
