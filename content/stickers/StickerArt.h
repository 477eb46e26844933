/*
 * Turns a character kind and two colours into a drawing on a canvas the caller supplies. draw() is
 * the one public way in; the private side is split between characters that have their own function
 * here and those borrowed from the jigsaw pictures. The functions are static and there are no
 * fields, so position, size and colours come in afresh with every call.
 */
#pragma once

#include "content/toolkit/Canvas.h"

namespace content {

// The characters of the sticker sheets, each drawn centred on (cx, cy) within a box of about
// `size` pixels, in the house style (flat fills, dark outlines, friendly faces). The animals are
// drawn here; the sky and space things are the jigsaw pictures' objects, given a face.
class StickerArt {
  public:
    enum class Kind {
        Fish,
        Bird,
        Crab,
        Octopus,
        Turtle,
        Jellyfish,
        Cow,
        Pig,
        Sheep,
        Chick,
        Frog,
        Duck,
        Butterfly,
        Ladybug,
        Bee,
        Snail,
        Bunny,
        Penguin,
        Snowman,
        Car,
        Whale,
        // Borrowed from the jigsaw pictures.
        Sun,
        Moon,
        Star,
        Cloud,
        Balloon,
        Flower,
        Tree,
        Pumpkin,
        Ghost,
        Bat,
        Rocket,
        Planet,
        Ufo,
        Candy,
        Starfish,
        Earth
    };

    // `size` is a guide, not a clip, so the canvas needs room around it. StickerCharacter draws at
    // size 104 in the middle of a 150 pixel canvas, which leaves 23 pixels on every side.
    static void draw(Canvas& c, Kind kind, double cx, double cy, double size, Colour main,
                     Colour accent);

  private:
    static bool drawAnimal(Canvas& c, Kind kind, double cx, double cy, double s, Colour main,
                           Colour accent);
    static void drawBorrowed(Canvas& c, Kind kind, double cx, double cy, double s, Colour main,
                             Colour accent);

    // The parameters show which colours of a look reach a character: the fish takes both, the crab
    // below only main.
    static void fish(Canvas& c, double cx, double cy, double s, Colour main, Colour accent);
    static void bird(Canvas& c, double cx, double cy, double s, Colour main, Colour accent);
    static void crab(Canvas& c, double cx, double cy, double s, Colour main);
    static void octopus(Canvas& c, double cx, double cy, double s, Colour main);
    static void turtle(Canvas& c, double cx, double cy, double s, Colour main, Colour accent);
    static void jellyfish(Canvas& c, double cx, double cy, double s, Colour main);
    // No colour parameter here, so changing main or accent in a look does not recolour the cow;
    // the same holds for pig, sheep, bee and penguin.
    static void cow(Canvas& c, double cx, double cy, double s);
    static void pig(Canvas& c, double cx, double cy, double s);
    static void sheep(Canvas& c, double cx, double cy, double s);
    static void chick(Canvas& c, double cx, double cy, double s, Colour main);
    static void frog(Canvas& c, double cx, double cy, double s, Colour main);
    static void duck(Canvas& c, double cx, double cy, double s, Colour main);
    static void butterfly(Canvas& c, double cx, double cy, double s, Colour main, Colour accent);
    static void ladybug(Canvas& c, double cx, double cy, double s, Colour main);
    static void bee(Canvas& c, double cx, double cy, double s);
    static void snail(Canvas& c, double cx, double cy, double s, Colour main, Colour accent);
    static void bunny(Canvas& c, double cx, double cy, double s, Colour main);
    static void penguin(Canvas& c, double cx, double cy, double s);
    // The one function here that takes accent without main.
    static void snowman(Canvas& c, double cx, double cy, double s, Colour accent);
    static void car(Canvas& c, double cx, double cy, double s, Colour main);
    static void whale(Canvas& c, double cx, double cy, double s, Colour main);
};

}  // namespace content
