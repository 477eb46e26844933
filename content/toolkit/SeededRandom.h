#pragma once

#include <cstdint>
#include <string_view>

namespace content {

// The generator's deterministic random numbers: a 64-bit linear congruential generator, so a
// picture scatters its details the same way on every run and every machine. The seeds are
// part of the generated files: changing one (or the step) changes the pictures.
class SeededRandom {
  public:
    explicit SeededRandom(uint64_t state) : state_(state) {}
    static SeededRandom fromNumber(uint64_t number);      // spreads small numbers apart
    static SeededRandom fromText(std::string_view text);  // a name hashed into the state

    double next();                 // 0..1, 53 bits
    uint32_t bits();               // the 32 high bits of the next state
    int below(int count);          // 0..count-1
    double jitter(double amount);  // -amount..amount in thousandths

  private:
    uint64_t step();

    uint64_t state_;
};

}  // namespace content
