// The web build's rand() must deal as the desktop's C library does: the same seed, the same
// sequence, so a seeded game shuffles alike in the browser.

#include "host/web/GlibcRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(GlibcRandom, GivesTheDesktopCLibrarysSequenceForEverySeed) {
    for (unsigned seed : {0u, 1u, 2u, 42u, 1700000000u, 2147483647u, 2147483648u, 4294967295u}) {
        std::srand(seed);
        host::GlibcRandom random(seed);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(random.next(), std::rand()) << "seed " << seed << " draw " << i;
    }
}

TEST(GlibcRandom, SeedingAgainStartsTheSequenceAgain) {
    host::GlibcRandom random(7);
    const int first = random.next();
    random.next();
    random.seed(7);
    EXPECT_EQ(random.next(), first);
}

}  // namespace
