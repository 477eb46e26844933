#pragma once
// One queued piece of a stroke: a segment in the coordinates of one canvas and the pen that
// drew it. It only carries data until the frame's paint pass draws it.

#include "engine/scene/Node.h"

class SketchPointNode : public engine::Node {
  public:
    static engine::Ref<SketchPointNode> create(float x0, float y0, float x1, float y1, int pen);

    float x0 = 0, y0 = 0;  // segment start
    float x1 = 0, y1 = 0;  // segment end
    int pen = 0;           // 0 erases, 1-12 paint
};
