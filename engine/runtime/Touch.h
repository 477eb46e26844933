#pragma once
// One finger on the screen, in design points. Ids are 0 for the first finger down, 1 for a
// second finger while the first is still down, and so on (the lowest free id is reused).

#include "engine/base/Geometry.h"

namespace engine {

struct Touch {
    int id = 0;
    Vec2 location;          // now
    Vec2 previousLocation;  // at the previous event of this touch
    Vec2 startLocation;     // where the finger went down

    int getId() const { return id; }
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

}  // namespace engine
