// The web build's rand() and srand(): glibc's sequence instead of the browser C library's, so
// that a seeded game deals the same on every platform (see GlibcRandom).
#include <cstdlib>

#include "host/web/GlibcRandom.h"

namespace {
host::GlibcRandom& generator() {
    static host::GlibcRandom random;
    return random;
}
}  // namespace

extern "C" {
void srand(unsigned seed) {
    generator().seed(seed);
}
int rand(void) {
    return generator().next();
}
}
