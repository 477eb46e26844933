#pragma once

#include <string>
#include <vector>

#include "content/spot/SpotScene.h"
#include "content/toolkit/Canvas.h"
#include "content/toolkit/Image.h"

namespace content {

class Output;

// Draws both pictures of a pair from its scene and finds each change's circle from the pixels
// the change actually alters, so the data file and the pictures cannot disagree. Throws when
// a change shows outside its circle, hides below the bar, overlaps another or shows nothing.
class SpotPair {
  public:
    struct Circle {
        int x = 0, y = 0, r = 0;  // picture pixels, y from the top
    };
    static constexpr int kMinRadius = 40;  // small enough for a child's finger to hit
    static constexpr int kMargin = 6;      // beyond the last changed pixel

    explicit SpotPair(SpotScene scene);

    const Canvas& left() const { return left_; }
    const Canvas& right() const { return right_; }
    const std::vector<Circle>& circles() const { return circles_; }

    std::string dataJson() const;  // {"data":[x,y,r,...]}
    // "<n>-1.jpg", "<n>-2.jpg" and "data_<n>.json" in the folder.
    void write(Output& out, const std::string& folder) const;

  private:
    Canvas paint(const std::vector<SpotScene::Object>& objects) const;
    Circle circleOf(size_t change, const Image& base) const;
    void check(const Image& base) const;

    SpotScene scene_;
    Canvas backdrop_;
    Canvas left_, right_;
    std::vector<Circle> circles_;
};

}  // namespace content
