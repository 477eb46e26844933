/*
 * Draws a themed picture onto a caller's Canvas through one public entry point, draw, which takes
 * the kind, the centre, the size and two colours. The private helpers share the centre and size
 * parameters but differ in how many colours they accept. Everything is static and the class has no
 * fields, so no object is needed and the picture goes into the Canvas passed by reference.
 */
#pragma once

#include "content/toolkit/Canvas.h"

namespace content {

// The objects the pictures of the jigsaw, sliding puzzle, stickers, cards and spot the difference
// are made of, each drawn centred on (cx, cy) within a box of about `size` pixels, in the house
// style (flat fills, dark outlines, friendly faces).
class ThemeArt {
  public:
    // Twenty of these kinds have a private helper of the matching name; Sun, Star and Flower have
    // none. No explicit values are assigned, so inserting a kind in the middle renumbers the ones
    // after it.
    enum class Kind {
        Sun,
        Moon,
        Star,
        Cloud,
        Castle,
        Rainbow,
        Tree,
        Balloon,
        Flower,
        Pumpkin,
        Ghost,
        Bat,
        House,
        Hat,
        Candy,
        Wand,
        Potion,
        CrystalBall,
        Cauldron,
        Rocket,
        Planet,
        Earth,
        Ufo
    };

    // Both colours must be given for every kind, even where they cannot matter: rainbow and earth
    // have no colour parameter.
    static void draw(Canvas& c, Kind kind, double cx, double cy, double size, Colour main,
                     Colour accent);

  private:
    static void moon(Canvas& c, double cx, double cy, double s, Colour main);
    static void cloud(Canvas& c, double cx, double cy, double s, Colour main);
    static void castle(Canvas& c, double cx, double cy, double s, Colour main, Colour roof);
    static void rainbow(Canvas& c, double cx, double cy, double s);
    static void tree(Canvas& c, double cx, double cy, double s, Colour main);
    static void balloon(Canvas& c, double cx, double cy, double s, Colour main);
    static void pumpkin(Canvas& c, double cx, double cy, double s, Colour main);
    static void ghost(Canvas& c, double cx, double cy, double s, Colour main);
    static void bat(Canvas& c, double cx, double cy, double s, Colour main);
    static void house(Canvas& c, double cx, double cy, double s, Colour main, Colour roof);
    static void hat(Canvas& c, double cx, double cy, double s, Colour main, Colour band);
    static void candy(Canvas& c, double cx, double cy, double s, Colour main, Colour accent);
    static void wand(Canvas& c, double cx, double cy, double s, Colour main);
    static void potion(Canvas& c, double cx, double cy, double s, Colour main);
    static void crystalBall(Canvas& c, double cx, double cy, double s, Colour main);
    static void cauldron(Canvas& c, double cx, double cy, double s, Colour main);
    static void rocket(Canvas& c, double cx, double cy, double s, Colour main, Colour accent);
    static void planet(Canvas& c, double cx, double cy, double s, Colour main, Colour ring);
    static void earth(Canvas& c, double cx, double cy, double s);
    static void ufo(Canvas& c, double cx, double cy, double s, Colour main, Colour accent);
};

}  // namespace content
