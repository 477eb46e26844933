#include "engine/render/RectCover.h"

#include <algorithm>

namespace engine {

void RectCover::add(const Rect& rect) {
    if (count_ < kMaxRects && !rect.size.empty()) rects_[count_++] = rect;
}

// Cut into vertical slabs at every rectangle's left and right edge: a rectangle then spans a
// slab wholly or not at all, and the area is covered when each slab's spans cover its height.
// There are only a few rectangles, so plain scans do instead of sorting.
bool RectCover::covers(Size area) const {
    if (area.empty()) return false;
    std::array<float, 2 * kMaxRects + 1> edges{0};
    int edgeCount = 1;
    for (int i = 0; i < count_; ++i) {
        for (float x : {rects_[i].minX(), rects_[i].maxX()})
            if (x > 0 && x < area.width) edges[edgeCount++] = x;
    }
    for (int i = 0; i < edgeCount; ++i) {
        float next = area.width;
        for (int j = 0; j < edgeCount; ++j)
            if (edges[j] > edges[i]) next = std::min(next, edges[j]);
        if (!coversSlab(edges[i], next, area.height)) return false;
    }
    return true;
}

bool RectCover::coversSlab(float left, float right, float height) const {
    float reached = 0;
    for (bool grew = true; grew && reached < height;) {
        grew = false;
        for (int i = 0; i < count_; ++i) {
            const Rect& r = rects_[i];
            bool spans = r.minX() <= left && r.maxX() >= right;
            if (spans && r.minY() <= reached && r.maxY() > reached) {
                reached = r.maxY();
                grew = true;
            }
        }
    }
    return reached >= height;
}

}  // namespace engine
