#pragma once

#include "content/toolkit/Colour.h"

// The house colours: bright flat fills, one dark outline colour for every shape.
namespace content::palette {

inline constexpr Colour outline = Colour::hex(0x3a2a4d);  // dark plum outline of every shape
inline constexpr Colour white = Colour::hex(0xffffff);
inline constexpr Colour cream = Colour::hex(0xfff6df);
inline constexpr Colour red = Colour::hex(0xff5a5f);
inline constexpr Colour orange = Colour::hex(0xff9f1c);
inline constexpr Colour yellow = Colour::hex(0xffd93d);
inline constexpr Colour green = Colour::hex(0x6bcb77);
inline constexpr Colour teal = Colour::hex(0x2ec4b6);
inline constexpr Colour sky = Colour::hex(0x4dabf7);
inline constexpr Colour blue = Colour::hex(0x3b6fe0);
inline constexpr Colour purple = Colour::hex(0x9d6bff);
inline constexpr Colour pink = Colour::hex(0xff85c0);
inline constexpr Colour brown = Colour::hex(0xb5835a);
inline constexpr Colour grey = Colour::hex(0xadb5bd);
inline constexpr Colour skin = Colour::hex(0xffd6a5);
inline constexpr Colour transparent = {0, 0, 0, 0};

}  // namespace content::palette
