#pragma once

#include <string>
#include <vector>

#include "content/hidden/HiddenArt.h"

namespace content {

// One hidden-picture scene as data: a backdrop, the props that make it busy and the things a
// child looks for, in the order the game lists them. Coordinates are picture pixels of the
// 1024 x 614 picture, y down; the bottom 114 pixels lie under the game's icon bar.
struct HiddenSceneDesign {
    enum class Backdrop { Outdoor, Snow, Indoor, Underwater, Beach, Space, Night };

    struct Thing {
        HiddenArt::Kind kind;
        int x = 0, y = 0, size = 80;
        Colour main;
    };

    std::string title;  // what the scene shows, for the reader of the list
    Backdrop backdrop = Backdrop::Outdoor;
    Colour top, bottom, ground;  // sky or wall gradient, and the ground or floor
    std::vector<Thing> props;    // back to front, drawn before the things to find
    std::vector<Thing> hidden;   // 3 to 7, in data order

    static std::vector<HiddenSceneDesign> all();  // the 25 scenes, picture 0 first
};

}  // namespace content
