#pragma once
// Blend factors without GL headers; the GL renderer maps them to GL enums.

#include <cstdint>

namespace engine {

enum class BlendFactor : uint8_t {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;

    static constexpr BlendFunc premultiplied() {
        return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
    }
    static constexpr BlendFunc straightAlpha() {
        return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
    }
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
    // Sketch-book eraser: removes destination where the source is opaque.
    static constexpr BlendFunc eraser() {
        return {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};
    }
    // The source replaces the destination: the renderer draws with blending off.
    static constexpr BlendFunc replace() { return {BlendFactor::One, BlendFactor::Zero}; }

    // Whether a fully transparent source pixel (all channels 0) leaves the destination as it
    // is, so that drawing it can be left out.
    constexpr bool keepsDestinationUnderTransparent() const {
        return dst == BlendFactor::One || dst == BlendFactor::OneMinusSrcAlpha ||
               dst == BlendFactor::OneMinusSrcColor;
    }
};

}  // namespace engine
