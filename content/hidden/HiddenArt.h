#pragma once

#include "content/toolkit/Canvas.h"

namespace content {

// Everything a hidden-picture scene is made of: the things a child looks for and the props
// among which they hide, each drawn centred on (cx, cy) within a box of about `size` pixels in
// the house style (flat fills, dark outlines, friendly faces). `main` is the thing's colour.
class HiddenArt {
  public:
    enum class Kind {
        // things to find
        Apple,
        Ball,
        Teddy,
        Duck,
        Fish,
        Star,
        Key,
        Cup,
        Umbrella,
        Car,
        Boat,
        Kite,
        Butterfly,
        Snail,
        Shell,
        Starfish,
        Crab,
        Carrot,
        Balloon,
        Heart,
        Bell,
        Clock,
        Cat,
        Crown,
        IceCream,
        Gift,
        Mushroom,
        Sock,
        Book,
        // props
        Tree,
        PineTree,
        Bush,
        Cloud,
        Sun,
        Moon,
        House,
        Fence,
        Rock,
        Flower,
        Seaweed,
        Bubble,
        Planet,
        Window,
        Table,
        Shelf,
        Rug,
        Snowman,
        Palm
    };

    static void draw(Canvas& c, Kind kind, double cx, double cy, double size, Colour main);
};

}  // namespace content
