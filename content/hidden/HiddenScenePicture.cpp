/*
 * Paints one hidden-picture scene in layers from back to front: backdrop, small details, the
 * design's props, scattered small props, then the things to find. It also gives each thing's icon
 * and tap circle under the same index, so the data file and the icons agree in order. The
 * scattering is seeded from the scene number alone, so painting a scene again scatters it the same
 * way. Design coordinates have y down while circles have y up, and code that compares the two must
 * flip one of them.
 */
#include "content/hidden/HiddenScenePicture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

namespace {

using Backdrop = HiddenSceneDesign::Backdrop;
constexpr double kW = HiddenScenePicture::kWidth, kH = HiddenScenePicture::kHeight;

}  // namespace

// A small deterministic generator, so the scattered details are the same on every run.
class HiddenScenePicture::Scatter {
  public:
    explicit Scatter(int seed) : state_(static_cast<uint32_t>(seed) * 2654435761u + 12345u) {}
    double next() {  // 0..1
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The low 8 bits,
        // which repeat soonest in such a generator, are dropped; the other 24 divided by 2 to the
        // 24th give 0 up to just below 1.
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / 16777216.0;
    }
    double between(double low, double high) { return low + (high - low) * next(); }

  private:
    uint32_t state_;
};

namespace {

// A rolling band of ground whose top edge waves around y = top.
void hill(Canvas& c, double top, double wave, double phase, Colour fill) {
    // The shape runs 20 pixels past both sides and 10 below the picture, so only the waving edge
    // shows its outline. One wave is about 942 pixels long (150 times 2 pi), nearly the picture's
    // width.
    std::vector<Point> points;
    for (int x = -20; x <= kW + 20; x += 16)
        points.push_back({double(x), top + wave * std::sin(x / 150.0 + phase)});
    points.push_back({kW + 20, kH + 10});
    points.push_back({-20, kH + 10});
    c.polygon(points, fill, palette::outline, 4);
}

void planks(Canvas& c, double top, Colour floor) {
    c.roundedRect(-10, top, kW + 20, kH - top + 10, 0, floor, palette::outline, 4);
    // With top = 360 the seams fall at 400, 446, 492, 538 and 584.
    for (double y = top + 40; y < kH; y += 46)
        c.line(0, y, kW, y, floor.darker(0.15), 3);
    // Drawn last, from 18 above the floor's edge to 4 below it, to cover the outline there.
    c.roundedRect(-10, top - 18, kW + 20, 22, 0, palette::white, palette::outline, 4);
}

}  // namespace

// The number seeds the scatter and shifts the hills, so a scene given another number looks
// different even with the same design.
HiddenScenePicture::HiddenScenePicture(HiddenSceneDesign design, int number)
    : design_(std::move(design)), number_(number) {}

void HiddenScenePicture::paintBackdrop(Canvas& c) const {
    const HiddenSceneDesign& d = design_;
    switch (d.backdrop) {
        case Backdrop::Outdoor:
        case Backdrop::Snow:
        case Backdrop::Night:
            // The sky runs to 340, past the far hill's lowest edge at 306 (290 + 16), so no gap
            // opens whatever the phase. The near hill comes second to overlap the far one.
            c.verticalGradient(0, 0, kW, 340, d.top, d.bottom);
            hill(c, 290, 16, number_ * 0.7, d.ground.lighter(0.2));
            hill(c, 350, 12, number_ * 1.3 + 2, d.ground);
            break;
        case Backdrop::Indoor:
            c.verticalGradient(0, 0, kW, 360, d.top, d.bottom);
            // The stripes stop at 350, behind the white board that planks() lays from 342 to 364.
            for (double x = 40; x < kW; x += 80)
                c.line(x, 0, x, 350, d.top.darker(0.06), 14);
            planks(c, 360, d.ground);
            break;
        case Backdrop::Underwater:
            c.verticalGradient(0, 0, kW, kH, d.top, d.bottom);
            for (int i = 0; i < 5; ++i)
                c.polygon({{120.0 + i * 200, 0},
                           {180.0 + i * 200, 0},
                           {60.0 + i * 200, 420},
                           {20.0 + i * 200, 420}},
                          palette::white.withAlpha(0.12), palette::outline, 0);
            hill(c, 430, 14, number_ * 0.9, d.ground);
            break;
        case Backdrop::Beach:
            c.verticalGradient(0, 0, kW, 220, d.top, d.bottom);
            // The sea reaches down to 360 and the sand's edge dips no lower than 354, so the sand
            // hides the sea's bottom outline.
            c.roundedRect(-10, 200, kW + 20, 160, 0, palette::sky, palette::outline, 4);
            for (double y : {230.0, 270.0, 310.0})
                for (double x = 30; x < kW; x += 140)
                    c.line(x, y, x + 50, y, palette::white.withAlpha(0.8), 4);
            hill(c, 340, 14, number_ * 0.5, d.ground);
            break;
        case Backdrop::Space:
            c.verticalGradient(0, 0, kW, kH, d.top, d.bottom);
            hill(c, 420, 10, number_ * 0.8, d.ground);
            for (double x : {140.0, 520.0, 860.0})
                c.ellipse(x, 470, 46, 12, d.ground.darker(0.15), palette::outline, 2);
            break;
    }
}

// Small props that fit the backdrop, scattered between the big ones so the scene is busy;
// they keep clear of the things to find and never repeat their kinds. Things that stand go
// on the ground or floor, things that float above it.
void HiddenScenePicture::paintSmallProps(Canvas& c, Scatter& scatter) const {
    using K = HiddenArt::Kind;
    struct Pool {
        std::vector<K> kinds;
        double groundTop;  // where the ground or floor begins, picture pixels
    };
    const Backdrop b = design_.backdrop;
    // A kind listed twice comes up twice as often, since the loop walks the list in turn. Outdoor
    // and Night share the last entry; its 330 lies between the edges of the far and near hills, so
    // standing things land on both.
    const Pool pool =
        b == Backdrop::Indoor       ? Pool{{K::Book, K::Cup, K::Ball, K::Balloon}, 390}
        : b == Backdrop::Underwater ? Pool{{K::Bubble, K::Rock, K::Shell, K::Bubble}, 445}
        : b == Backdrop::Space      ? Pool{{K::Star, K::Planet, K::Rock, K::Star}, 430}
        : b == Backdrop::Beach      ? Pool{{K::Shell, K::Rock, K::Cloud, K::Flower}, 370}
        : b == Backdrop::Snow       ? Pool{{K::PineTree, K::Rock, K::Snowman, K::Cloud}, 330}
                                    : Pool{{K::Flower, K::Bush, K::Mushroom, K::Rock}, 330};
    const Colour tints[] = {palette::pink, palette::purple, palette::orange,
                            palette::teal, palette::sky,    palette::red};
    for (int i = 0; i < 40; ++i) {
        const K kind = pool.kinds[static_cast<size_t>(i) % pool.kinds.size()];
        const bool floats = kind == K::Bubble || kind == K::Star || kind == K::Planet ||
                            kind == K::Cloud || kind == K::Balloon;
        // Each round draws its three numbers before the skip test, so a change to the hidden
        // things drops or restores small props without moving the others.
        const double x = scatter.between(30, kW - 30);
        const double y = floats ? scatter.between(50, pool.groundTop - 60)
                                : scatter.between(pool.groundTop, 480);
        const double size = scatter.between(34, 54);
        if (isHiddenKind(kind) || nearHidden(x, y, size)) continue;
        // With four list places and six tints, one place meets just three of them: place 0 comes
        // at i = 0, 4, 8 and gets tints 0, 4, 2.
        const Colour tint = kind == K::Cloud                         ? palette::white
                            : kind == K::Rock || kind == K::Snowman  ? palette::grey.lighter(0.3)
                            : kind == K::Bush || kind == K::PineTree ? palette::green
                                                                     : tints[i % 6];
        HiddenArt::draw(c, kind, x, y, size, tint);
    }
}

bool HiddenScenePicture::isHiddenKind(HiddenArt::Kind kind) const {
    for (const auto& t : design_.hidden)
        if (t.kind == kind) return true;
    return false;
}

bool HiddenScenePicture::nearHidden(double x, double y, double size) const {
    for (size_t i = 0; i < design_.hidden.size(); ++i) {
        const Circle c = circle(i);
        // The circle has y up, so y is flipped before the subtraction. A thing of size 80 has
        // radius 44 and a prop of size 50 adds 30, so their centres must be at least 74 apart.
        const double dx = x - c.x, dy = kH - y - c.y, reach = c.radius + size * 0.6;
        if (dx * dx + dy * dy < reach * reach) return true;
    }
    return false;
}

// Small details all over the scene, so the things to find sit in a busy picture.
void HiddenScenePicture::paintFiller(Canvas& c) const {
    // A seed apart from the one bare() uses for the small props, so the number of details can
    // change without moving those props.
    Scatter scatter(number_ + 1);
    const Backdrop b = design_.backdrop;
    const Colour flowers[] = {palette::red, palette::yellow, palette::pink, palette::purple,
                              palette::white};
    for (int i = 0; i < 70; ++i) {
        // These are two separate draws in a fixed order, and each case below makes at most one
        // more. Two draws among one call's arguments would have no fixed order in C++, and the
        // picture could differ between compilers.
        const double x = scatter.between(0, kW), r = scatter.between(0.6, 1.0);
        const Colour tint = flowers[i % 5];
        switch (b) {
            case Backdrop::Outdoor: {
                // Starts below the near hill's lowest edge, 362, to keep the centres on the grass.
                const double y = scatter.between(370, 520);
                if (i % 3 == 0)
                    c.circle(x, y, 6 * r, tint, palette::outline, 2);
                else
                    c.polygon({{x - 8 * r, y + 6},
                               {x - 2, y - 12 * r},
                               {x + 2, y + 6},
                               {x + 6, y - 9 * r},
                               {x + 9 * r, y + 6}},
                              design_.ground.darker(0.2), palette::outline, 0);
                break;
            }
            case Backdrop::Snow:
                c.circle(x, scatter.between(0, 520), 4 * r, palette::white, palette::outline, 1.5);
                break;
            case Backdrop::Night:
                // Stops at 270, just above the far hill's highest edge at 274 (290 - 16).
                c.star(x, scatter.between(0, 270), 6 * r, 2.6 * r, 5, palette::yellow.lighter(0.4),
                       palette::outline, 0);
                break;
            case Backdrop::Indoor:
                // These dots belong to the wall: their centres end at 330, above the floor's board
                // at 342.
                if (i < 40)
                    c.circle(x, scatter.between(20, 330), 7 * r, design_.top.darker(0.1),
                             palette::outline, 0);
                break;
            case Backdrop::Underwater:
            case Backdrop::Beach: {
                // The ground's edge dips to 354 on the beach and 444 under water, so both ranges
                // begin below it.
                const double y = scatter.between(b == Backdrop::Beach ? 370 : 450, 530);
                c.ellipse(x, y, 9 * r, 6 * r, design_.ground.darker(0.2), palette::outline, 2);
                break;
            }
            case Backdrop::Space:
                c.circle(x, scatter.between(0, 520), 2.5 * r, palette::white, palette::outline, 0);
                break;
        }
    }
}

// Paints in data order, so a later thing covers an earlier one where they overlap. A skip equal to
// the list's size matches no index and leaves nothing out.
void HiddenScenePicture::paintHidden(Canvas& c, size_t skip) const {
    for (size_t i = 0; i < design_.hidden.size(); ++i) {
        if (i == skip) continue;
        const auto& t = design_.hidden[i];
        HiddenArt::draw(c, t.kind, t.x, t.y, t.size, t.main);
    }
}

Canvas HiddenScenePicture::bare() const {
    Canvas c(kWidth, kHeight);
    paintBackdrop(c);
    paintFiller(c);
    for (const auto& t : design_.props)
        HiddenArt::draw(c, t.kind, t.x, t.y, t.size, t.main);
    // The small props come after the design's props and may cover parts of them.
    Scatter scatter(number_ + 101);
    paintSmallProps(c, scatter);
    return c;
}

Canvas HiddenScenePicture::full() const {
    Canvas c = bare();
    paintHidden(c, design_.hidden.size());
    return c;
}

// Repaints the whole scene; the fixed seeds repeat the scatter, so the result differs from full()
// by the one thing left out.
Canvas HiddenScenePicture::without(size_t hidden) const {
    Canvas c = bare();
    paintHidden(c, hidden);
    return c;
}

// The index must be below the size of the hidden list, as it is not checked. The icon's scale
// ignores the thing's size in the scene.
Canvas HiddenScenePicture::icon(size_t hidden) const {
    const auto& t = design_.hidden[hidden];
    Canvas c(kIconBox, kIconBox);
    // The art keeps within its size; a little margin keeps the outline whole.
    HiddenArt::draw(c, t.kind, kIconBox / 2.0, kIconBox / 2.0, kIconBox * 0.92, t.main);
    return c;
}

// A little larger than the thing's half size: small fingers are forgiven a near miss.
HiddenScenePicture::Circle HiddenScenePicture::circle(size_t hidden) const {
    // A thing of size 80 at (300, 200) gives x = 300, y = 614 - 200 = 414 and radius 44.
    const auto& t = design_.hidden[hidden];
    return {t.x, kHeight - t.y, static_cast<int>(std::lround(t.size * 0.55))};
}

// Writes one flat list with three numbers for each thing, in the same order as the icons: that
// example alone gives {"data":[300,414,44]}. With nothing hidden the list is empty.
std::string HiddenScenePicture::dataJson() const {
    std::string json = "{\"data\":[";
    for (size_t i = 0; i < design_.hidden.size(); ++i) {
        const Circle c = circle(i);
        if (i > 0) json += ",";
        json += std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.radius);
    }
    return json + "]}\n";
}

}  // namespace content
