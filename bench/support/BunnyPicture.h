#pragma once
// The bunnymark's picture, shared by our bunnymark and the plain GL one (the peer's builds the
// same in Lua): a white rounded body with two ears and dark eyes, drawn on a 32x32 grid and
// sampled at the pixel centres of a size x size picture. RGBA rows from the top; every pixel is
// opaque or empty, so the pixels are premultiplied as they stand.

#include <cmath>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> bunnyPixels(int size) {
    std::vector<uint8_t> rgba(size_t(size) * size * 4, 0);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float x = (px + 0.5f) * 32 / size - 0.5f, y = (py + 0.5f) * 32 / size - 0.5f;
            bool body = std::hypot(x - 15.5f, y - 21.5f) < 10;
            bool ear = (std::abs(x - 10.5f) < 3 || std::abs(x - 20.5f) < 3) && y < 14 && y > 1;
            bool eye =
                std::hypot(x - 12.5f, y - 19.5f) < 1.6f || std::hypot(x - 18.5f, y - 19.5f) < 1.6f;
            if (!body && !ear) continue;
            uint8_t* p = &rgba[(size_t(py) * size + px) * 4];
            p[0] = eye ? 30 : 250, p[1] = eye ? 30 : 240, p[2] = eye ? 30 : 245, p[3] = 255;
        }
    }
    return rgba;
}
