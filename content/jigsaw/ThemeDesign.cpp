/*
 * Holds the jigsaw themes as tables, grouped by subject into four functions that all() joins into
 * one list. Each row goes through theme(), which turns plain hex numbers into colours and packs
 * the result into a ThemeDesign. Nothing is drawn here: ThemePicture later reads the rows,
 * painting objects in list order and turning each Motion into animation keys. Moving an object
 * within its list therefore changes what covers what, and renaming a theme changes both its output
 * file names and the scatter of its backdrop dots.
 */
#include "content/jigsaw/ThemeDesign.h"

namespace content {

namespace {

using K = ThemeArt::Kind;
using M = ThemeDesign::Motion;
using B = ThemeDesign::Backdrop;
namespace p = palette;

// Shortens the tables, where custom shades stand next to the named palette colours. The argument
// is written as 0xRRGGBB.
Colour hex(uint32_t rgb) {
    return Colour::hex(rgb);
}

// Builds one row. The three plain numbers are the sky at the top, the sky at the bottom and the
// ground. The name and object list are taken by value, so a row can pass temporaries that are then
// moved into the design.
ThemeDesign theme(std::string name, B backdrop, uint32_t top, uint32_t bottom, uint32_t ground,
                  std::vector<ThemeDesign::Object> objects) {
    // The values fill ThemeDesign's fields by position. The three colours share one type, so
    // reordering those fields in the struct would still compile but would swap sky and ground in
    // every theme.
    return {std::move(name), backdrop, hex(top), hex(bottom), hex(ground), std::move(objects)};
}

// Object rows read kind, centre x, centre y, size, main colour, accent colour, motion. Far things
// come first: in castle_2 the rainbow leads, so the castle and balloons cover it. Its size of 420
// gives a canvas of 504 pixels, which centred on x 254 spans 2 to 506. The castle in castle_5 sits
// higher than the others, at y 220 with a nominal foot at 330, because the Lake backdrop puts its
// water around y 450.
std::vector<ThemeDesign> castles() {
    // Twinkle is given only to stars throughout these tables. It turns a bone by 72 degrees per
    // loop, so a shape without fivefold symmetry would jump when the loop restarts; Spin makes a
    // full turn and suits any shape.
    return {
        theme("castle_1", B::Hills, 0x7cc8ff, 0xd7f0ff, 0x6bcb77,
              {{K::Sun, 90, 92, 120, p::yellow, p::orange, M::Spin},
               {K::Cloud, 400, 90, 130, p::white, p::white, M::Float},
               {K::Castle, 262, 250, 250, p::pink, p::purple, M::Pulse},
               {K::Flower, 70, 400, 80, p::red, p::yellow, M::Sway},
               {K::Flower, 440, 410, 76, p::purple, p::yellow, M::Sway}}),
        theme("castle_2", B::Hills, 0x9be7e0, 0xe8fffb, 0x8ad66b,
              {{K::Rainbow, 254, 190, 420, p::red, p::red, M::None},
               {K::Castle, 254, 270, 230, hex(0x9fd3ff), p::red, M::Pulse},
               {K::Balloon, 80, 150, 110, p::red, p::red, M::Float},
               {K::Balloon, 430, 130, 100, p::yellow, p::yellow, M::Float},
               {K::Balloon, 455, 250, 80, p::purple, p::purple, M::Float}}),
        theme("castle_3", B::Hills, 0xff9a76, 0xffe29a, 0x7fbf5a,
              {{K::Sun, 400, 90, 130, hex(0xffb347), p::red, M::Pulse},
               {K::Cloud, 110, 90, 110, hex(0xfff0f5), p::white, M::Float},
               {K::Castle, 254, 270, 240, p::yellow, p::blue, M::None},
               {K::Tree, 70, 330, 130, p::green, p::green, M::Sway},
               {K::Tree, 440, 335, 120, hex(0x4caf50), p::green, M::Sway}}),
        theme("castle_4", B::NightHills, 0x1f2a6b, 0x5a4fa3, 0x3f6f5a,
              {{K::Moon, 410, 100, 130, hex(0xfff3b0), p::yellow, M::Pulse},
               {K::Star, 80, 70, 60, p::yellow, p::yellow, M::Twinkle},
               {K::Star, 200, 120, 44, p::yellow, p::yellow, M::Twinkle},
               {K::Star, 300, 60, 50, p::yellow, p::yellow, M::Twinkle},
               {K::Castle, 240, 280, 250, p::purple, p::pink, M::None}}),
        theme("castle_5", B::Lake, 0x8fd3ff, 0xe3f6ff, 0x6bcb77,
              {{K::Cloud, 110, 90, 120, p::white, p::white, M::Float},
               {K::Cloud, 400, 70, 100, p::white, p::white, M::Float},
               {K::Castle, 254, 220, 220, hex(0xeeeeee), p::green, M::None},
               {K::Balloon, 430, 200, 100, p::orange, p::orange, M::Float},
               {K::Flower, 80, 300, 70, p::pink, p::yellow, M::Sway}}),
        theme("castle_6", B::Snow, 0xa9c9ff, 0xeef4ff, 0xffffff,
              {{K::Star, 70, 80, 50, p::white, p::white, M::Twinkle},
               {K::Star, 440, 110, 56, p::white, p::white, M::Twinkle},
               {K::Star, 330, 50, 40, p::white, p::white, M::Twinkle},
               {K::Castle, 250, 270, 250, hex(0xbfe6ff), p::white, M::Pulse},
               {K::Tree, 450, 360, 110, hex(0x2e8b57), p::green, M::Sway},
               {K::Tree, 60, 360, 110, hex(0x2e8b57), p::green, M::Sway}}),
    };
}

// NightHills selects which layers are painted, not how dark they are: halloween_5 uses it with an
// orange sky, and the sky colours come from the row. In halloween_3 the moon is listed before the
// bats because the one at (220, 70) overlaps its upper left edge. In halloween_4 the hat ends at a
// nominal y of 260 (150 + 110) and the cauldron starts at 265 (370 - 105), so the two just stack.
std::vector<ThemeDesign> halloween() {
    return {
        theme("halloween_1", B::NightHills, 0x3b1f6b, 0x8a5fc7, 0x3d2a5c,
              {{K::Moon, 254, 130, 190, hex(0xffe9a8), p::yellow, M::Pulse},
               {K::Bat, 90, 90, 110, hex(0x4a3a6a), p::purple, M::Float},
               {K::Pumpkin, 150, 380, 160, p::orange, p::orange, M::Bounce},
               {K::Pumpkin, 360, 395, 130, hex(0xff8c1a), p::orange, M::Bounce}}),
        theme("halloween_2", B::NightHills, 0x17224d, 0x4b5aa8, 0x2f3d4f,
              {{K::Moon, 90, 90, 120, hex(0xfff6c7), p::yellow, M::None},
               {K::House, 300, 260, 260, hex(0x8e7cc3), hex(0x4a3a6a), M::None},
               {K::Ghost, 110, 290, 150, p::white, p::white, M::Float},
               {K::Ghost, 440, 130, 100, hex(0xf3f0ff), p::white, M::Float}}),
        theme("halloween_3", B::NightHills, 0x5b2a86, 0xc06cd1, 0x3e2360,
              {{K::Moon, 330, 170, 230, hex(0xffd98a), p::yellow, M::None},
               {K::Bat, 90, 110, 120, hex(0x3a2a4d), p::purple, M::Float},
               {K::Bat, 220, 70, 90, hex(0x3a2a4d), p::purple, M::Float},
               {K::Bat, 430, 320, 100, hex(0x3a2a4d), p::purple, M::Float},
               {K::Pumpkin, 140, 390, 150, p::orange, p::orange, M::Bounce}}),
        theme("halloween_4", B::NightHills, 0x1e3d3a, 0x4f8f6f, 0x2c3b2c,
              {{K::Star, 80, 70, 50, p::yellow, p::yellow, M::Twinkle},
               {K::Star, 420, 80, 60, p::yellow, p::yellow, M::Twinkle},
               {K::Hat, 254, 150, 220, hex(0x6a3fb5), p::green, M::Sway},
               {K::Cauldron, 254, 370, 210, hex(0x7cff6b), p::green, M::Bounce}}),
        theme("halloween_5", B::NightHills, 0xff8a3d, 0xffd27a, 0x6b4a2f,
              {{K::Ghost, 410, 120, 130, p::white, p::white, M::Float},
               {K::Candy, 100, 100, 110, p::pink, p::purple, M::Spin},
               {K::Candy, 260, 70, 90, p::green, p::yellow, M::Spin},
               {K::Pumpkin, 254, 320, 260, p::orange, p::orange, M::Pulse},
               {K::Candy, 440, 400, 100, p::red, p::sky, M::Spin}}),
    };
}

// The ground colour here fills the row of overlapping circles that the Magic backdrop paints along
// the bottom. In magic_3 the potions are packed closely: the first spans x 25 to 195 and the
// second 154 to 354 at their nominal sizes, so list order decides which one lies in front.
std::vector<ThemeDesign> magic() {
    return {
        theme("magic_1", B::Magic, 0xff9ad5, 0xc9a7ff, 0xffe6f6,
              {{K::Star, 90, 80, 70, p::yellow, p::yellow, M::Twinkle},
               {K::Star, 430, 100, 60, p::white, p::white, M::Twinkle},
               {K::Star, 400, 300, 50, p::yellow, p::yellow, M::Twinkle},
               {K::Hat, 220, 250, 280, p::blue, p::yellow, M::Sway},
               {K::Wand, 400, 380, 170, p::yellow, p::yellow, M::Sway}}),
        theme("magic_2", B::Magic, 0x3a1c71, 0x8e54e9, 0xd7b9ff,
              {{K::Moon, 420, 90, 110, hex(0xfff3b0), p::yellow, M::None},
               {K::Star, 80, 90, 60, p::yellow, p::yellow, M::Twinkle},
               {K::Star, 170, 50, 40, p::white, p::white, M::Twinkle},
               {K::CrystalBall, 254, 290, 280, p::teal, p::teal, M::Pulse}}),
        theme("magic_3", B::Magic, 0xa0e9ff, 0xfff0fb, 0xfff6df,
              {{K::Rainbow, 254, 200, 440, p::red, p::red, M::None},
               {K::Potion, 110, 330, 170, p::pink, p::pink, M::Bounce},
               {K::Potion, 254, 300, 200, p::green, p::green, M::Bounce},
               {K::Potion, 400, 335, 165, p::sky, p::sky, M::Bounce}}),
        theme("magic_4", B::Magic, 0x43e0c0, 0xc6fff1, 0xe8fff9,
              {{K::Cloud, 100, 90, 120, p::white, p::white, M::Float},
               {K::Star, 410, 80, 70, p::pink, p::pink, M::Twinkle},
               {K::Hat, 130, 340, 180, p::pink, p::purple, M::Sway},
               {K::Wand, 320, 250, 300, p::yellow, p::yellow, M::Sway},
               {K::Star, 450, 420, 50, p::yellow, p::yellow, M::Twinkle}}),
    };
}

// The Space backdrop paints only sky and dots, so the ground value 0x000000 in the first three
// rows never shows. MoonGround does use it, for its hill and, darkened, for three flat patches.
// The rocket in space_4 has a nominal foot at y 415 (290 + 125), which stands it on that hill,
// whose base line is at 400.
std::vector<ThemeDesign> space() {
    return {
        theme("space_1", B::Space, 0x0d1b4c, 0x2b4ba8, 0x000000,
              {{K::Planet, 390, 110, 170, p::orange, p::yellow, M::Sway},
               {K::Star, 80, 90, 50, p::yellow, p::yellow, M::Twinkle},
               {K::Star, 420, 420, 44, p::yellow, p::yellow, M::Twinkle},
               {K::Rocket, 200, 290, 270, p::red, p::sky, M::Float}}),
        theme("space_2", B::Space, 0x2a0d4c, 0x6b3fb5, 0x000000,
              {{K::Planet, 100, 120, 150, p::teal, p::pink, M::Sway},
               {K::Earth, 420, 410, 130, p::sky, p::green, M::Pulse},
               {K::Star, 430, 70, 50, p::yellow, p::yellow, M::Twinkle},
               {K::Ufo, 270, 270, 260, p::grey, p::yellow, M::Float}}),
        theme("space_3", B::Space, 0x06324a, 0x1f7a8c, 0x000000,
              {{K::Moon, 100, 400, 130, hex(0xe0e0e0), p::grey, M::None},
               {K::Earth, 280, 220, 250, p::sky, p::green, M::Pulse},
               {K::Rocket, 430, 110, 140, p::yellow, p::red, M::Float},
               {K::Star, 80, 80, 50, p::yellow, p::yellow, M::Twinkle}}),
        theme("space_4", B::MoonGround, 0x101030, 0x30306a, 0xc8c8d8,
              {{K::Earth, 110, 100, 120, p::sky, p::green, M::Pulse},
               {K::Star, 300, 60, 44, p::yellow, p::yellow, M::Twinkle},
               {K::Star, 450, 160, 40, p::white, p::white, M::Twinkle},
               {K::Planet, 420, 80, 110, p::pink, p::sky, M::Sway},
               {K::Rocket, 254, 290, 250, p::white, p::red, M::Bounce}}),
    };
}

}  // namespace

// Builds the whole list afresh on each call and hands it to the caller.
std::vector<ThemeDesign> ThemeDesign::all() {
    std::vector<ThemeDesign> themes;
    // The group order fixes the order of the result: 6 castles, 5 halloween, 4 magic and 4 space
    // themes make 19. The loop keeps each returned vector alive until its elements have been moved
    // out.
    for (auto* group : {&castles, &halloween, &magic, &space})
        for (auto& t : (*group)())
            themes.push_back(std::move(t));
    return themes;
}

}  // namespace content
