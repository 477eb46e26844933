#pragma once
// Whether a few axis-aligned rectangles together cover a whole area (from (0, 0) to a size):
// the renderer asks it whether a frame's first draw replaces every pixel. Rectangles after the
// first few are not kept, so an answer is never "covered" wrongly, only perhaps "not covered".

#include <array>

#include "engine/base/Geometry.h"

namespace engine {

class RectCover {
  public:
    void reset() { count_ = 0; }
    void add(const Rect& rect);
    bool covers(Size area) const;
    bool full() const { return count_ >= kMaxRects; }  // later rectangles are not kept

    static constexpr int kMaxRects = 8;

  private:
    bool coversSlab(float left, float right, float height) const;

    std::array<Rect, kMaxRects> rects_;
    int count_ = 0;
};

}  // namespace engine
