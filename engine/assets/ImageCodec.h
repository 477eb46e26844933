#pragma once
// The platform's picture codec behind Image: SDL_image, libpng and libjpeg on the desktop
// (SdlImageCodec.cpp), stb_image and stb_image_write in the browser (StbImageCodec.cpp).
// Image checks sizes, logs and writes files atomically; a codec only turns bytes into pixels
// and pixels into bytes.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/Image.h"

namespace engine {

class ImageCodec {
  public:
    // Straight-alpha RGBA rows of a PNG or JPEG; false with the reason in `error`. `opaque`
    // tells whether the format leaves no pixel transparent (a JPEG, a PNG without alpha), so
    // the pixels need neither premultiplying nor measuring.
    static bool decode(const std::vector<uint8_t>& bytes, Image& out, bool& opaque,
                       std::string& error);
    static bool writePng(std::FILE* out, const Image& image);
    // The colour channels as they are (premultiplied pixels are composited over black),
    // alpha dropped; quality 1..100.
    static bool writeJpeg(std::FILE* out, const Image& image, int quality);
};

}  // namespace engine
