#pragma once
// The bytes of PNG files made by tests (crafted headers, data that inflates beyond its size):
// big-endian numbers and chunks with their checksums.

#include <zlib.h>

#include <cstdint>
#include <vector>

inline void appendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

inline void appendChunk(std::vector<uint8_t>& png, const char* type,
                        const std::vector<uint8_t>& data) {
    appendBigEndian(png, uint32_t(data.size()));
    const size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendBigEndian(png, uint32_t(crc32(0, png.data() + typeAt, uInt(data.size() + 4))));
}
