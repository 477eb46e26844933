#pragma once

#include <cstdint>
#include <vector>

#include "content/toolkit/Image.h"

namespace content {

// Encodes pictures with libpng and libjpeg directly, with fixed settings and no time stamps, so
// the same pixels always give the same bytes.
class PngWriter {
  public:
    static std::vector<uint8_t> png(const Image& image);
    static std::vector<uint8_t> jpeg(const Image& image, int quality);  // alpha dropped on white
};

}  // namespace content
