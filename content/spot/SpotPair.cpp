/*
 * Turns a scene into two pictures and the circles that mark their differences. The constructor
 * does all the work: it paints the backdrop once, paints the left and right objects over it,
 * measures one circle per change by comparing pixels, and then checks the result. An object that
 * exists has therefore passed every check, and write() only has to encode it.
 */
#include "content/spot/SpotPair.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/PositionsData.h"
#include "content/spot/SpotBackdrop.h"
#include "content/toolkit/Output.h"

namespace content {

namespace {

constexpr int kJpegQuality = 88;
constexpr int kMinChangedPixels = 400;  // a change smaller than this is too hard to see
// The pause button stands over the right picture's top right corner.
constexpr double kPauseX = 472, kPauseY = 40, kPauseRadius = 40;

bool differs(const Image& a, const Image& b, int x, int y) {
    const uint8_t* p = a.pixel(x, y);
    const uint8_t* q = b.pixel(x, y);
    return p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
}

bool inside(const SpotPair::Circle& c, int x, int y) {
    const double dx = x - c.x, dy = y - c.y;
    return dx * dx + dy * dy <= static_cast<double>(c.r) * c.r;
}

[[noreturn]] void fail(int number, const std::string& what) {
    throw std::runtime_error("spot pair " + std::to_string(number) + ": " + what);
}

}  // namespace

// Members are initialised in the order the class declares them, and paint() reads backdrop_, so
// scene_ and backdrop_ must stay declared before left_ and right_. check() comes last because it
// needs all the circles.
SpotPair::SpotPair(SpotScene scene)
    : scene_(std::move(scene)),
      backdrop_(SpotBackdrop::paint(scene_)),
      left_(paint(scene_.objects)),
      right_(paint(scene_.objectsWithAll())) {
    const Image base = left_.toImage();
    for (size_t i = 0; i < scene_.changes.size(); ++i)
        circles_.push_back(circleOf(i, base));
    check(base);
}

Canvas SpotPair::paint(const std::vector<SpotScene::Object>& objects) const {
    Canvas c(SpotScene::kWidth, SpotScene::kHeight);
    c.draw(backdrop_, 0, 0);
    for (const auto& o : objects) {
        if (o.shown) ThemeArt::draw(c, o.kind, o.x, o.y, o.size, o.main, o.accent);
    }
    return c;
}

// Centred on the changed object, just large enough to hold every pixel the change alters.
SpotPair::Circle SpotPair::circleOf(size_t change, const Image& base) const {
    // Paints this change alone, so that the pixels altered by the others cannot widen its circle.
    // Parts hidden behind a later object do not count, as they do not show.
    const Image changed = paint(scene_.objectsWith({change})).toImage();
    const auto& o = scene_.objects[scene_.changes[change].object];
    Circle circle{static_cast<int>(std::lround(o.x)), static_cast<int>(std::lround(o.y)), 0};
    double farthest = 0;
    int count = 0;
    for (int y = 0; y < base.height; ++y)
        for (int x = 0; x < base.width; ++x) {
            if (!differs(base, changed, x, y)) continue;
            ++count;
            // Measured from the rounded centre that the circle really uses, so rounding cannot
            // leave a pixel outside.
            farthest = std::max(farthest, std::hypot(x - circle.x, y - circle.y));
        }
    if (count < kMinChangedPixels)
        fail(scene_.number, "change " + std::to_string(change) + " hardly shows");
    // For example, a farthest pixel at 50.3 gives 51 + 6 = 57, while one at 30 gives 36 and is
    // raised to 40.
    circle.r = std::max(kMinRadius, static_cast<int>(std::ceil(farthest)) + kMargin);
    return circle;
}

void SpotPair::check(const Image& base) const {
    const int n = scene_.number;
    for (size_t i = 0; i < circles_.size(); ++i) {
        const Circle& c = circles_[i];
        if (c.x - c.r < 0 || c.y - c.r < 0 || c.x + c.r > SpotScene::kWidth ||
            c.y + c.r > SpotScene::kVisibleHeight)
            fail(n, "circle " + std::to_string(i) + " leaves the visible picture");
        // A circle of the least radius, 40, must have its centre at least 80 pixels from the
        // button's centre. Circles that just touch are accepted, here and in the overlap test
        // below.
        if (std::hypot(c.x - kPauseX, c.y - kPauseY) < c.r + kPauseRadius)
            fail(n, "circle " + std::to_string(i) + " lies under the pause button");
        for (size_t j = 0; j < i; ++j) {
            const Circle& d = circles_[j];
            if (std::hypot(c.x - d.x, c.y - d.y) < c.r + d.r)
                fail(n, "circles " + std::to_string(j) + " and " + std::to_string(i) + " overlap");
        }
    }
    // The circles were measured one change at a time; this compares the picture with all changes
    // at once, before JPEG compression, so that no difference is left that a circle does not
    // cover.
    const Image changed = right_.toImage();
    for (int y = 0; y < base.height; ++y)
        for (int x = 0; x < base.width; ++x) {
            if (!differs(base, changed, x, y)) continue;
            if (std::none_of(circles_.begin(), circles_.end(),
                             [x, y](const Circle& c) { return inside(c, x, y); }))
                fail(n, "the pictures differ outside every circle");
        }
}

std::string SpotPair::dataJson() const {
    std::vector<common::PositionsData::DrawnCircle> drawn;
    for (const Circle& c : circles_)
        drawn.push_back({c.x, c.y, c.r});
    return common::PositionsData::write(drawn, common::PositionsData::YAxis::FromTop,
                                        SpotScene::kHeight);
}

// The names are appended to the folder as it stands, so it must end with its separator: pair 7
// gives "7-1.jpg", "7-2.jpg" and "data_7.json" behind it.
void SpotPair::write(Output& out, const std::string& folder) const {
    const std::string n = std::to_string(scene_.number);
    out.write(folder + n + "-1.jpg", left_.toJpeg(kJpegQuality));
    out.write(folder + n + "-2.jpg", right_.toJpeg(kJpegQuality));
    out.write(folder + "data_" + n + ".json", dataJson());
}

}  // namespace content
