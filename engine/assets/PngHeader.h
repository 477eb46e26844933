#pragma once
// The header chunk at the start of a PNG file: its size and how its rows are laid out, read
// without decoding anything.

#include <cstdint>
#include <vector>

namespace engine {

struct PngHeader {
    uint32_t width = 0, height = 0;
    uint8_t depth = 0, colour = 0, interlace = 0;

    // False when the bytes do not begin with a PNG's signature and header chunk.
    static bool read(const std::vector<uint8_t>& bytes, PngHeader& header);
};

}  // namespace engine
