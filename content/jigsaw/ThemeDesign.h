#pragma once

#include <string>
#include <vector>

#include "content/toolkit/ThemeArt.h"

namespace content {

// One jigsaw picture as data: a backdrop and the objects standing on it, each with the way it
// moves when the finished picture comes alive. Coordinates are picture pixels, y down.
struct ThemeDesign {
    enum class Backdrop { Hills, Lake, Snow, NightHills, Magic, Space, MoonGround };
    enum class Motion { None, Bounce, Sway, Float, Twinkle, Spin, Pulse };

    struct Object {
        ThemeArt::Kind kind;
        int x = 0, y = 0, size = 100;
        Colour main;
        Colour accent;
        Motion motion = Motion::None;
    };

    std::string name;  // "castle_1" ...
    Backdrop backdrop = Backdrop::Hills;
    Colour skyTop, skyBottom, ground;
    std::vector<Object> objects;  // back to front

    static std::vector<ThemeDesign> all();  // the 19 themes in the order the game builds them
};

}  // namespace content
