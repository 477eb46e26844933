#pragma once
// The games' uniform shuffle: a Mersenne twister seeded from the C generator `rand` (which the
// games seed with the clock) deals the order. The draws are written out as the GNU C++ library
// makes them in std::shuffle, whose steps the C++ standard leaves to each library: so a seed
// deals the same puzzle on the desktop, the phone and in the browser, and the same as before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <random>
#include <utility>

namespace rand_shuffle {

// A uniform number in [0, range) from the twister's 32-bit words (Lemire's multiply-and-reject).
inline std::uint32_t below(std::mt19937& words, std::uint32_t range) {
    std::uint64_t product = std::uint64_t(words()) * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(0u - range) % range;
        while (low < threshold) {
            product = std::uint64_t(words()) * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

}  // namespace rand_shuffle

template <class List>
void shuffleWithRand(List& list) {
    using std::swap;
    std::mt19937 words(static_cast<std::mt19937::result_type>(std::rand()));
    const std::size_t n = std::size(list);
    if (n < 2) return;
    std::size_t i = 1;
    if (n > 0xFFFF) {  // too long to draw two places at once from one word
        for (; i < n; ++i)
            swap(list[i], list[rand_shuffle::below(words, std::uint32_t(i + 1))]);
        return;
    }
    // An even length leaves an odd number of swaps: the first is drawn alone.
    if (n % 2 == 0) {
        swap(list[1], list[rand_shuffle::below(words, 2)]);
        i = 2;
    }
    // Then two places from one draw, for elements i and i + 1.
    for (; i < n; i += 2) {
        const auto first = std::uint32_t(i + 1), second = std::uint32_t(i + 2);
        const std::uint32_t both = rand_shuffle::below(words, first * second);
        swap(list[i], list[both / second]);
        swap(list[i + 1], list[both % second]);
    }
}
