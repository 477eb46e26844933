#pragma once
// The C library's rand() as glibc computes it (its default additive feedback generator with 31
// words of state). The games shuffle with rand() after seeding it from the wall clock; the web
// build replaces the browser C library's rand() and srand() with this one, so a seed deals the
// same puzzle, cards and pictures in the browser as on the desktop and the phone.
#include <array>
#include <cstddef>
#include <cstdint>

namespace host {

class GlibcRandom {
  public:
    explicit GlibcRandom(unsigned seed = 1) { this->seed(seed); }
    void seed(unsigned seed);
    int next();  // 0 .. 2^31 - 1, as glibc's rand()

  private:
    static constexpr std::size_t kDegree = 31, kSeparation = 3;
    std::array<std::uint32_t, kDegree> state_{};
    std::size_t front_ = kSeparation, rear_ = 0;
};

}  // namespace host
