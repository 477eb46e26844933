/*
 * Supplies the fixed table of menu characters, from which a caller picks the look it wants to
 * draw.
 */
#include "content/menu/CritterLook.h"

#include "content/toolkit/Palette.h"

namespace content {

std::vector<CritterLook> CritterLook::all() {
    using E = CritterLook::Ears;
    // Values follow the member order: name, ears, body, belly, detail, flying. Only the bee sets
    // flying.
    return {
        {"lumbra_a", E::Bunny, Colour::hex(0xffb3d1), palette::white, palette::pink, false},
        {"lumbra_b", E::Bear, Colour::hex(0xe0a36b), palette::cream, Colour::hex(0x9c6b43), false},
        {"lumbra_c", E::Frog, Colour::hex(0x7ed957), Colour::hex(0xd9f7b0), Colour::hex(0x4fa83a),
         false},
        {"lumbra_d", E::Cat, Colour::hex(0xb59cff), Colour::hex(0xeee6ff), Colour::hex(0x8a6be0),
         false},
        {"lumbra_e", E::Bee, palette::yellow, Colour::hex(0xfff3b0), palette::outline, true},
    };
}

}  // namespace content
