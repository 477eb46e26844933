/*
 * Holds the fixed looks of the four stages as one table that is built on first use and then shared
 * by reference. The sheets and backgrounds walk this table, so its order is the order in which
 * stages are generated, and a face's position in its list, counted from 1, becomes the number in
 * its file name.
 */
#include "content/cards/CardDesign.h"

namespace content {

namespace {
using Kind = ThemeArt::Kind;
namespace p = palette;

// The braces fill the members by position: letter, back, pattern, sky, skyLow, ground, emblem,
// faces. Reordering the fields in the header would still compile where types agree, for example
// among the five colours, but would swap their meaning.
std::vector<CardDesign> makeDesigns() {
    std::vector<CardDesign> d(4);
    // A sunny meadow.
    d[0] = {"a",
            p::green,
            p::yellow,
            Colour::hex(0x7fd1ff),
            Colour::hex(0xd6f3ff),
            p::green,
            0,
            {{Kind::Sun, p::yellow, p::orange},
             {Kind::Cloud, p::white, p::sky},
             {Kind::Rainbow, p::red, p::sky},
             {Kind::Flower, p::pink, p::yellow},
             {Kind::Tree, p::green, p::brown},
             {Kind::House, p::orange, p::red}}};
    // A fairy-tale castle at sunset.
    d[1] = {"b",
            p::pink,
            p::white,
            Colour::hex(0xffb3d9),
            Colour::hex(0xffe8c2),
            Colour::hex(0x8fd694),
            0,
            {{Kind::Castle, p::purple, p::pink},
             {Kind::Balloon, p::red, p::white},
             {Kind::Candy, p::teal, p::pink},
             {Kind::Hat, p::blue, p::yellow},
             {Kind::Wand, p::yellow, p::pink},
             {Kind::Star, p::orange, p::yellow}}};
    // A friendly spooky night.
    d[2] = {"c",
            p::purple,
            p::yellow,
            Colour::hex(0x3b2f7a),
            Colour::hex(0x8a6fd1),
            Colour::hex(0x4e8a5a),
            0,
            {{Kind::Pumpkin, p::orange, p::green},
             {Kind::Ghost, p::white, p::sky},
             {Kind::Bat, Colour::hex(0x6b4fa0), p::pink},
             {Kind::Cauldron, Colour::hex(0x4a4a5a), p::green},
             {Kind::Potion, p::teal, p::pink},
             {Kind::CrystalBall, p::sky, p::purple}}};
    // Outer space.
    d[3] = {"d",
            p::blue,
            p::yellow,
            Colour::hex(0x141a4a),
            Colour::hex(0x3a3f9a),
            Colour::hex(0x9aa3b5),
            0,
            {{Kind::Rocket, p::red, p::white},
             {Kind::Planet, p::orange, p::pink},
             {Kind::Earth, p::sky, p::green},
             {Kind::Ufo, p::green, p::sky},
             {Kind::Moon, p::yellow, p::cream},
             {Kind::Star, p::yellow, p::orange}}};
    return d;
}
}  // namespace

const std::vector<CardDesign>& CardDesign::all() {
    // A local static is initialised once even when several threads arrive together, which matters
    // because the card jobs call this concurrently.
    static const std::vector<CardDesign> designs = makeDesigns();
    return designs;
}

}  // namespace content
