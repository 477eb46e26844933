// The games' shuffle deals as this machine's std::shuffle does with the same seed, for every
// length the games use and beyond: the order must not depend on the C++ library.

#include "Classes/RandShuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

std::vector<int> numbers(size_t n) {
    std::vector<int> list(n);
    std::iota(list.begin(), list.end(), 1);
    return list;
}

TEST(RandShuffle, DealsAsTheGnuLibrarysShuffleForTheSameSeed) {
    for (size_t n :
         {0u, 1u, 2u, 3u, 4u, 5u, 9u, 10u, 19u, 25u, 30u, 64u, 1000u, 65535u, 65536u, 70001u}) {
        for (unsigned seed : {1u, 7u, 1700000000u, 4000000000u}) {
            std::srand(seed);
            auto ours = numbers(n);
            shuffleWithRand(ours);
            std::srand(seed);
            auto theirs = numbers(n);
            std::shuffle(theirs.begin(), theirs.end(),
                         std::mt19937(static_cast<unsigned>(std::rand())));
            ASSERT_EQ(ours, theirs) << n << " numbers, seed " << seed;
        }
    }
}

}  // namespace
