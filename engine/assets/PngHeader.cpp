#include "engine/assets/PngHeader.h"

#include <cstring>

namespace engine {

namespace {
uint32_t bigEndian(const uint8_t* at) {
    return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | at[3];
}
}  // namespace

// The signature, then the header chunk: its length and type, and 13 bytes of data.
bool PngHeader::read(const std::vector<uint8_t>& bytes, PngHeader& header) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 + 8 + 13 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(&bytes[12], "IHDR", 4) != 0)
        return false;
    const uint8_t* data = &bytes[16];
    header.width = bigEndian(data);
    header.height = bigEndian(data + 4);
    header.depth = data[8];
    header.colour = data[9];
    header.interlace = data[12];
    return true;
}

}  // namespace engine
