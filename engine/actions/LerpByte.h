#pragma once
// Interpolation of an 8-bit channel (opacity, colour) for fades and tints. Eases such as
// back-out overshoot past t = 1; the value is clamped so it never wraps around.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    float value = std::round(from + (float(to) - float(from)) * t);
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

}  // namespace engine
