#pragma once

#include <cstdint>

namespace content {

// A straight-alpha colour with components in 0..1, as cairo takes them.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    static constexpr Colour hex(uint32_t rrggbb, double alpha = 1.0) {  // 0xRRGGBB
        return {((rrggbb >> 16) & 0xff) / 255.0, ((rrggbb >> 8) & 0xff) / 255.0,
                (rrggbb & 0xff) / 255.0, alpha};
    }
    constexpr Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
    constexpr Colour lighter(double amount) const {  // towards white, amount 0..1
        return {r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a};
    }
    constexpr Colour darker(double amount) const {  // towards black, amount 0..1
        return {r * (1 - amount), g * (1 - amount), b * (1 - amount), a};
    }
};

}  // namespace content
