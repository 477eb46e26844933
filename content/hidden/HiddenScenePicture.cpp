/*
 * Paints one hidden-picture scene, its icons and its tap data from a design, and makes the scene
 * harder as its number rises. The constructor does the hardening through climbLadder, which
 * shrinks and recolours the things in the picture's own copy of the design and chooses covers and
 * look-alikes; the painting methods then only read that result. A full picture is layered as
 * backdrop, filler, design props, small props, look-alikes, things to find and covers. Random
 * details come from generators seeded by the scene number, so repainting gives the same scenery,
 * and climbLadder relies on this when it samples colours before the final painting.
 */
#include "content/hidden/HiddenScenePicture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/PositionsData.h"

namespace content {

namespace {

using Backdrop = HiddenSceneDesign::Backdrop;
constexpr double kW = HiddenScenePicture::kWidth, kH = HiddenScenePicture::kHeight;

}  // namespace

// A small deterministic generator, so the scattered details are the same on every run.
class HiddenScenePicture::Scatter {
  public:
    // The arithmetic wraps modulo 2 to the power 32, which is well defined for unsigned types, so
    // a seed gives the same sequence everywhere. Each value depends on how many were taken before
    // it: adding or removing a draw moves every later detail.
    explicit Scatter(int seed) : state_(static_cast<uint32_t>(seed) * 2654435761u + 12345u) {}
    double next() {  // 0..1
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits and divides the remaining 24 by 2 to the power 24, so 0 can occur
        // but 1 cannot.
        return (state_ >> 8) / 16777216.0;
    }
    double between(double low, double high) { return low + (high - low) * next(); }

  private:
    uint32_t state_;
};

namespace {

// A rolling band of ground whose top edge waves around y = top.
void hill(Canvas& c, double top, double wave, double phase, Colour fill) {
    // The shape overshoots the picture on both sides and below, so of its outline only the wavy
    // top edge shows. At a width of 1024 the wave is sampled from -20 to 1036, and the closing
    // corners lie at 1044 and -20.
    std::vector<Point> points;
    for (int x = -20; x <= kW + 20; x += 16)
        points.push_back({double(x), top + wave * std::sin(x / 150.0 + phase)});
    points.push_back({kW + 20, kH + 10});
    points.push_back({-20, kH + 10});
    c.polygon(points, fill, palette::outline, 4);
}

void planks(Canvas& c, double top, Colour floor) {
    c.roundedRect(-10, top, kW + 20, kH - top + 10, 0, floor, palette::outline, 4);
    // With top at 360 in a picture 614 high, the board lines fall at 400, 446, 492, 538 and 584.
    for (double y = top + 40; y < kH; y += 46)
        c.line(0, y, kW, y, floor.darker(0.15), 3);
    // The white strip reaches from 18 pixels above the floor line to 4 below it. It is drawn last
    // to cover the seam between wall and floor.
    c.roundedRect(-10, top - 18, kW + 20, 22, 0, palette::white, palette::outline, 4);
}

}  // namespace

namespace {

// The average colour of the ring between one and 1.6 radii around (x, y), outlines left out.
Colour colourAround(const Image& image, double x, double y, double radius) {
    // A radius of 33 averages pixels from 33 up to 52.8 away. The loops visit the surrounding
    // square, cut to the image, so a ring at the edge counts just its visible part.
    double r = 0, g = 0, b = 0;
    int counted = 0;
    const int reach = static_cast<int>(radius * 1.6) + 1;
    for (int py = std::max(0, int(y) - reach); py < std::min(image.height, int(y) + reach); ++py)
        for (int px = std::max(0, int(x) - reach); px < std::min(image.width, int(x) + reach);
             ++px) {
            const double d = std::hypot(px - x, py - y);
            const uint8_t* p = image.pixel(px, py);
            // Channel bytes sum to at most 765; anything under 150 counts as outline, so very dark
            // scenery is left out of the average too.
            if (d < radius || d >= radius * 1.6 || p[0] + p[1] + p[2] < 150) continue;
            r += p[0], g += p[1], b += p[2];
            ++counted;
        }
    // Reached when the whole ring is dark or outside the image; it also prevents a division by
    // zero.
    if (counted == 0) return palette::white;
    return {r / counted / 255, g / counted / 255, b / counted / 255, 1};
}

// Amount 0 gives `from` and 1 gives `to`. Each channel gap shrinks by the factor 1 - amount, so
// distance() to the target shrinks by the same factor, which climbLadder uses to hit an exact
// contrast.
Colour mixed(Colour from, Colour to, double amount) {
    return {from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
            from.b + (to.b - from.b) * amount, 1};
}

// Sums the three channel gaps and ignores alpha: with channels from 0 to 1, equal colours give 0
// and black against white gives 3.
double distance(Colour a, Colour b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// A colour clearly unlike the thing's, for a look-alike the icon tells apart.
Colour unlike(Colour thing, size_t salt) {
    const Colour candidates[] = {palette::red,    palette::blue,   palette::green, palette::yellow,
                                 palette::purple, palette::orange, palette::pink,  palette::sky};
    constexpr size_t kCount = sizeof candidates / sizeof candidates[0];
    for (size_t i = 0; i < kCount; ++i) {
        // The salt picks where the search starts, so neighbouring things tend to get different
        // look-alike colours even when their own colours match.
        const Colour c = candidates[(salt + i) % kCount];
        if (distance(c, thing) > 0.9) return c;
    }
    return palette::white;
}

// Where the ground or floor begins, picture pixels: things below it stand, above it they float.
double groundTop(Backdrop backdrop) {
    // These values go with the shapes in paintBackdrop and must move with them: each lies at or
    // below the lowest dip of the ground's edge. Underwater sand is centred on 430 with a wave of
    // 14, so it dips to 444 at most, and 445 is ground everywhere. Outdoors, 330 lies on the back
    // hill.
    switch (backdrop) {
        case Backdrop::Indoor:
            return 390;
        case Backdrop::Underwater:
            return 445;
        case Backdrop::Space:
            return 430;
        case Backdrop::Beach:
            return 370;
        default:
            return 330;
    }
}

// What a thing stands partly behind, in the scene's own kind of place: a bush or a rock on the
// ground, a cloud, a bubble or a small planet above it, a potted flower indoors.
std::optional<HiddenScenePicture::Placed> coverFor(Backdrop backdrop, double x, double y,
                                                   double size) {
    using K = HiddenArt::Kind;
    // Here y is the cover's own centre, not the thing's. The 40 pixels of tolerance let a cover
    // just above the ground line still count as standing: outdoors, 290 gets a bush and 289 a
    // cloud.
    const bool standing = y >= groundTop(backdrop) - 40;
    switch (backdrop) {
        case Backdrop::Indoor:  // a potted flower, on the floor, a table or a shelf
            return HiddenScenePicture::Placed{K::Flower, x, y, size, palette::pink};
        case Backdrop::Underwater:
            if (!standing) return HiddenScenePicture::Placed{K::Bubble, x, y, size, palette::white};
            return HiddenScenePicture::Placed{K::Seaweed, x, y, size * 1.2, palette::green};
        case Backdrop::Space:
            if (!standing)
                return HiddenScenePicture::Placed{K::Planet, x, y, size, palette::purple};
            return HiddenScenePicture::Placed{K::Rock, x, y, size, palette::grey.lighter(0.2)};
        default:
            break;
    }
    if (!standing) {
        const Colour cloud = backdrop == Backdrop::Night ? Colour::hex(0x9fa8da) : palette::white;
        return HiddenScenePicture::Placed{K::Cloud, x, y, size * 1.2, cloud};
    }
    switch (backdrop) {
        case Backdrop::Snow:
        case Backdrop::Beach:
            return HiddenScenePicture::Placed{K::Rock, x, y, size, Colour::hex(0xcfd8dc)};
        case Backdrop::Night:
            return HiddenScenePicture::Placed{K::Bush, x, y, size, Colour::hex(0x2e8b57)};
        default:
            return HiddenScenePicture::Placed{K::Bush, x, y, size, Colour::hex(0x4caf50)};
    }
}

bool nearPlaced(const std::vector<HiddenScenePicture::Placed>& placed, double x, double y,
                double size) {
    // Two items of size 50 clash when their centres are less than 60 apart.
    for (const auto& p : placed)
        if (std::hypot(p.x - x, p.y - y) < (p.size + size) * 0.6) return true;
    return false;
}

}  // namespace

// Scenes 0 to 2 give 0, scene 3 gives 1/22, scene 13 gives 11/22 = 0.5 and scene 24 gives 1. The
// clamp holds numbers outside that range at the ends.
double HiddenScenePicture::level(int number) {
    constexpr int kEasyScenes = 3, kLast = 24;  // the first three as easy as it gets
    return std::clamp(double(number - kEasyScenes + 1) / (kLast - kEasyScenes + 1), 0.0, 1.0);
}

// The design is taken by value because climbLadder rewrites its things. That must happen once per
// object, since a second climb would shrink and blend them again.
HiddenScenePicture::HiddenScenePicture(HiddenSceneDesign design, int number)
    : design_(std::move(design)), number_(number) {
    climbLadder();
}

void HiddenScenePicture::climbLadder() {
    const double t = level(number_);
    if (t <= 0) return;
    auto& things = design_.hidden;
    // At level 0.5 a size of 80 becomes 68, at level 1 it becomes 56. Sizes must be final before
    // the scenery is painted, because small props keep their distance by the things' current
    // circles.
    for (auto& thing : things)
        thing.size = static_cast<int>(std::lround(thing.size * (1 - 0.3 * t)));
    // Sampled without things, covers or look-alikes. The recolouring below cannot alter this
    // scenery, which depends on the things' kinds, places and sizes but not their colours, so
    // bare() paints the same one later.
    Canvas scenery(kWidth, kHeight);
    paintScenery(scenery);
    const Image around = scenery.toImage();
    // Towards the colours of the ring of picture around it, step by step up the ladder, but
    // never so far that the thing melts into them.
    constexpr double kLeastContrast = 0.35;
    for (auto& thing : things) {
        const Colour place = colourAround(around, thing.x, thing.y, thing.size * 0.55);
        const double apart = distance(thing.main, place);
        if (apart <= kLeastContrast) continue;
        // Slides the contrast from its full value down to the least one. With apart = 1.35 and t =
        // 0.5, wanted is 0.675 + 0.175 = 0.85, so the thing moves about 37 percent of the way to
        // its surroundings. Things already at or below the least contrast were skipped, as this
        // would push them away from it.
        const double wanted = apart * (1 - t) + kLeastContrast * t;
        thing.main = mixed(thing.main, place, 1 - wanted / apart);
    }
    for (size_t k = 0; k < things.size(); ++k) {
        // Covers start at scene 7 (5/22), for the first, third, fifth thing and so on; from scene
        // 11 (9/22) each thing gets one.
        if (t < 0.2 || (t < 0.4 && k % 2 == 1)) continue;
        const auto& thing = things[k];
        // Alternates the covered side from thing to thing, and flips the pattern from one scene to
        // the next.
        const double side = (k + static_cast<size_t>(number_)) % 2 ? 1 : -1;
        if (auto cover = coverFor(design_.backdrop, thing.x + side * thing.size * 0.34,
                                  thing.y + thing.size * 0.3, thing.size * (0.55 + 0.3 * t)))
            covers_.push_back(*cover);
    }
    if (t < 0.3) return;
    // The offsets 1, 101 and 201 give filler, small props and look-alikes separate seeds; for
    // scenes 0 to 24 the three ranges do not overlap.
    Scatter scatter(number_ + 201);
    for (size_t k = 0; k < things.size(); ++k) {
        // Look-alikes start at scene 9 (7/22) for every other thing, and from scene 17 (15/22) for
        // each.
        if (t < 0.65 && k % 2 == 1) continue;
        const auto& thing = things[k];
        // A place too close to a thing or an earlier look-alike is thrown away. After 40 failures
        // the thing simply goes without a look-alike.
        for (int attempt = 0; attempt < 40; ++attempt) {
            const double x = scatter.between(50, kW - 50);
            // Stays within 120 pixels of the thing's height, so a look-alike tends to suit the
            // same part of the scene, and at least 40 above the icon bar.
            const double y =
                std::clamp(thing.y + scatter.between(-120, 120), 50.0, kH - kBarHeight - 40.0);
            if (nearHidden(x, y, thing.size * 1.2) || nearPlaced(lookAlikes_, x, y, thing.size))
                continue;
            // Compared with the thing's blended colour, the one its icon shows, then blended into
            // its own surroundings by at most 30 percent.
            const Colour colour = mixed(unlike(thing.main, k + static_cast<size_t>(number_)),
                                        colourAround(around, x, y, thing.size * 0.55), 0.3 * t);
            lookAlikes_.push_back(
                {thing.kind, x, y, thing.size * scatter.between(0.85, 1.1), colour});
            break;
        }
    }
}

void HiddenScenePicture::paintBackdrop(Canvas& c) const {
    const HiddenSceneDesign& d = design_;
    switch (d.backdrop) {
        case Backdrop::Outdoor:
        case Backdrop::Snow:
        case Backdrop::Night:
            // Each sky or wall reaches below the highest edge of what is painted over it, so no
            // gap opens. Here the gradient ends at 340 while the back hill's edge dips to 306 at
            // most; on the beach the sea ends at 360 and the sand's edge dips to 354.
            c.verticalGradient(0, 0, kW, 340, d.top, d.bottom);
            hill(c, 290, 16, number_ * 0.7, d.ground.lighter(0.2));
            hill(c, 350, 12, number_ * 1.3 + 2, d.ground);
            break;
        case Backdrop::Indoor:
            c.verticalGradient(0, 0, kW, 360, d.top, d.bottom);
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
    const Backdrop b = design_.backdrop;
    const std::vector<K> kinds =
        b == Backdrop::Indoor       ? std::vector<K>{K::Book, K::Cup, K::Ball, K::Balloon}
        : b == Backdrop::Underwater ? std::vector<K>{K::Bubble, K::Rock, K::Shell, K::Bubble}
        : b == Backdrop::Space      ? std::vector<K>{K::Star, K::Planet, K::Rock, K::Star}
        : b == Backdrop::Beach      ? std::vector<K>{K::Shell, K::Rock, K::Cloud, K::Flower}
        : b == Backdrop::Snow       ? std::vector<K>{K::PineTree, K::Rock, K::Snowman, K::Cloud}
                                    : std::vector<K>{K::Flower, K::Bush, K::Mushroom, K::Rock};
    const double ground = groundTop(b);
    const Colour tints[] = {palette::pink, palette::purple, palette::orange,
                            palette::teal, palette::sky,    palette::red};
    for (int i = 0; i < 40; ++i) {
        const K kind = kinds[static_cast<size_t>(i) % kinds.size()];
        const bool floats = kind == K::Bubble || kind == K::Star || kind == K::Planet ||
                            kind == K::Cloud || kind == K::Balloon;
        // Position and size are drawn before the test below, so a rejected prop uses up as many
        // random values as an accepted one and the rest stay where they were.
        const double x = scatter.between(30, kW - 30);
        const double y = floats ? scatter.between(50, ground - 60) : scatter.between(ground, 480);
        const double size = scatter.between(34, 54);
        // A prop of a sought kind would look like a target that does not answer a tap.
        if (isHiddenKind(kind) || nearHidden(x, y, size)) continue;
        // Four kinds against six tints give each kind three of them in turn: outdoor flowers come
        // in pink, sky and orange.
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
        // circle() measures y from the bottom, so the picture's y is flipped before comparing. A
        // thing of size 80 has radius 44, which keeps a prop of size 50 at least 74 away.
        const Circle c = circle(i);
        const double dx = x - c.x, dy = kH - y - c.y, reach = c.radius + size * 0.6;
        if (dx * dx + dy * dy < reach * reach) return true;
    }
    return false;
}

// Small details all over the scene, so the things to find sit in a busy picture.
void HiddenScenePicture::paintFiller(Canvas& c) const {
    Scatter scatter(number_ + 1);
    const Backdrop b = design_.backdrop;
    const Colour flowers[] = {palette::red, palette::yellow, palette::pink, palette::purple,
                              palette::white};
    for (int i = 0; i < 70; ++i) {
        const double x = scatter.between(0, kW), r = scatter.between(0.6, 1.0);
        const Colour tint = flowers[i % 5];
        switch (b) {
            case Backdrop::Outdoor: {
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
                // Filler is painted over the backdrop, so star centres stop at 270, just above the
                // back hill's highest possible crest at 274.
                c.star(x, scatter.between(0, 270), 6 * r, 2.6 * r, 5, palette::yellow.lighter(0.4),
                       palette::outline, 0);
                break;
            case Backdrop::Indoor:
                // Only 40 wall dots are drawn, and they end above the white strip that starts at
                // 342.
                if (i < 40)
                    c.circle(x, scatter.between(20, 330), 7 * r, design_.top.darker(0.1),
                             palette::outline, 0);
                break;
            case Backdrop::Underwater:
            case Backdrop::Beach: {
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

void HiddenScenePicture::paintHidden(Canvas& c, size_t skip) const {
    for (size_t i = 0; i < design_.hidden.size(); ++i) {
        if (i == skip) continue;
        const auto& t = design_.hidden[i];
        HiddenArt::draw(c, t.kind, t.x, t.y, t.size, t.main);
    }
}

void HiddenScenePicture::paintScenery(Canvas& c) const {
    paintBackdrop(c);
    paintFiller(c);
    for (const auto& t : design_.props)
        HiddenArt::draw(c, t.kind, t.x, t.y, t.size, t.main);
    Scatter scatter(number_ + 101);
    paintSmallProps(c, scatter);
}

Canvas HiddenScenePicture::bare() const {
    Canvas c(kWidth, kHeight);
    paintScenery(c);
    // Look-alikes go beneath the things to find, so where they touch, the real thing stays on top.
    for (const Placed& p : lookAlikes_)
        HiddenArt::draw(c, p.kind, p.x, p.y, p.size, p.colour);
    return c;
}

Canvas HiddenScenePicture::full() const {
    // The count is an index no thing has, so nothing is skipped.
    return without(design_.hidden.size());
}

Canvas HiddenScenePicture::without(size_t hidden) const {
    Canvas c = bare();
    paintHidden(c, hidden);
    // Covers come last because they must overlap the things; they stay in place even when their
    // thing is left out.
    for (const Placed& p : covers_)
        HiddenArt::draw(c, p.kind, p.x, p.y, p.size, p.colour);
    return c;
}

Canvas HiddenScenePicture::thing(size_t hidden) const {
    Canvas c(kWidth, kHeight);
    const auto& t = design_.hidden[hidden];
    HiddenArt::draw(c, t.kind, t.x, t.y, t.size, t.main);
    return c;
}

Canvas HiddenScenePicture::cover() const {
    Canvas c(kWidth, kHeight);
    for (const Placed& p : covers_)
        HiddenArt::draw(c, p.kind, p.x, p.y, p.size, p.colour);
    return c;
}

Canvas HiddenScenePicture::icon(size_t hidden) const {
    // Uses the colour after climbLadder, so the icon matches the thing as painted; colour is what
    // tells it from a look-alike of the same kind.
    const auto& t = design_.hidden[hidden];
    Canvas c(kIconBox, kIconBox);
    // The art keeps within its size; a little margin keeps the outline whole.
    HiddenArt::draw(c, t.kind, kIconBox / 2.0, kIconBox / 2.0, kIconBox * 0.92, t.main);
    return c;
}

// A little larger than the thing's half size: small fingers are forgiven a near miss.
HiddenScenePicture::Circle HiddenScenePicture::circle(size_t hidden) const {
    // A size of 80 gives a radius of 44 against a half size of 40. The y is turned to count
    // upwards from the bottom edge.
    const auto& t = design_.hidden[hidden];
    return {t.x, kHeight - t.y, static_cast<int>(std::lround(t.size * 0.55))};
}

std::string HiddenScenePicture::dataJson() const {
    std::vector<common::PositionsData::DrawnCircle> drawn;
    // Keeps the order of the design's things, which the numbered icons share. The y passed on is
    // the picture's own, counted downwards, and only the radius comes from circle(), whose y is
    // already flipped; the axis and height go to write() separately.
    for (size_t i = 0; i < design_.hidden.size(); ++i)
        drawn.push_back({design_.hidden[i].x, design_.hidden[i].y, circle(i).radius});
    return common::PositionsData::write(drawn, common::PositionsData::YAxis::FromBottom, kHeight);
}

}  // namespace content
