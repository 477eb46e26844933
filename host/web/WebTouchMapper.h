#pragma once
// Maps the page's pointer input into design points and touch ids. The canvas shows the whole
// design area (the page keeps its aspect), so a canvas position maps with the exact-fit rule.
// The mouse's main button is touch 0; fingers get ids 0, 1, 2 ... in the order they went down
// (an id is free again once its finger is up), so a finger and the mouse never share an id
// while both are down.

#include <map>

#include "engine/base/Geometry.h"

namespace host {

class WebTouchMapper {
  public:
    struct Touch {
        enum class Phase { Began, Moved, Ended };
        Phase phase;
        int id = 0;
        engine::Vec2 location;  // design points
    };

    explicit WebTouchMapper(engine::Size designSize) : design_(designSize) {}

    // The canvas's size in CSS pixels, as the events' positions are given.
    void setCanvasSize(float width, float height);
    engine::Vec2 toDesign(float canvasX, float canvasY) const;  // from the canvas's top left

    // Each returns false when the event means nothing (a move with no button down, a finger
    // the mapper does not know); `out` is then unchanged.
    bool mouse(Touch::Phase phase, float canvasX, float canvasY, Touch& out);
    bool finger(Touch::Phase phase, long fingerId, float canvasX, float canvasY, Touch& out);

  private:
    int freeId() const;

    engine::Size design_;
    float canvasWidth_ = 1, canvasHeight_ = 1;
    bool mouseDown_ = false;
    std::map<long, int> fingers_;  // browser finger identifier -> touch id while down
};

}  // namespace host
