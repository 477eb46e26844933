/*
 * Plain colour values whose channels start at full, so a default-constructed colour is white, and
 * opaque where it has alpha.
 */
#pragma once
// Colours: 8-bit per channel (Color3B, Color4B) and float (Color4F).

#include <cstdint>

namespace engine {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Not explicit, so a Color3B passes where a Color4B is expected and turns opaque: black()
    // becomes {0, 0, 0, 255}.
    constexpr Color4B(Color3B c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
};

// Nothing here converts to or from the byte types, whose full channel is 255, not 1.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace engine
