/*
 * Paints the background that lies under the objects of both pictures in a pair: a sky gradient
 * first, then specks, hills and ground decorations chosen by the scene's backdrop. Later shapes
 * cover earlier ones, so the order runs from far to near. The scene number serves as the salt for
 * positions and hill phases, which makes scenes with the same backdrop look different while a
 * given scene is always painted alike.
 */
#include "content/spot/SpotBackdrop.h"

#include "content/toolkit/WavyBand.h"

namespace content {

namespace {

constexpr int W = SpotScene::kWidth;
constexpr int H = SpotScene::kHeight;
using Backdrop = SpotScene::Backdrop;

// With y growing downwards, a smaller baseY puts a hill higher up. The scenes with two hills draw
// the higher, farther one first so that the nearer one overlaps it.
void hill(Canvas& c, double baseY, double amplitude, double waves, double phase, Colour colour) {
    WavyBand{baseY, amplitude, waves, phase, -10, W + 10, 4, W, H + 10}.draw(
        c, colour, palette::outline.withAlpha(0.8), 3.5);
}

// Scattered small things, placed by a fixed formula so both pictures and every run agree.
double spread(int i, int salt, double range) {
    // The unsigned product wraps around, which scatters neighbouring values of i. The result lies
    // from 0 up to, but not including, range. For i = 0, salt = 1 and range = 512 the hash is
    // 40503, its remainder 475, and the result about 24.3. Callers use different salts for x and
    // y, or the points would line up on a diagonal.
    const unsigned h = static_cast<unsigned>(i * 2654435761u) ^ static_cast<unsigned>(salt * 40503);
    return static_cast<double>(h % 10007) / 10007.0 * range;
}

// Radii vary from 0.6 to just under 1.4 times the given one, so 5 gives 3 to 7. The salt for the
// size is fixed at 3, so dot i has the same relative size in every scene.
void skyDots(Canvas& c, int count, double maxY, double radius, Colour colour, int salt) {
    for (int i = 0; i < count; ++i)
        c.circle(spread(i, salt, W), spread(i, salt + 7, maxY), radius * (0.6 + spread(i, 3, 0.8)),
                 colour, palette::outline, 0);
}

void grassTufts(Canvas& c, Colour ground, int salt) {
    const Colour blade = ground.darker(0.18);
    for (int i = 0; i < 14; ++i) {
        // The roots start at 470, well below the base lines of the hills, so the tufts stand on
        // the ground.
        const double x = spread(i, salt, W), y = 470 + spread(i, salt + 3, 120);
        for (int k = -1; k <= 1; ++k)
            c.line(x, y, x + k * 6, y - 12 - (k == 0 ? 5 : 0), blade, 3);
    }
}

void sparkles(Canvas& c, int count, Colour colour, int salt) {
    for (int i = 0; i < count; ++i)
        c.star(spread(i, salt, W), spread(i, salt + 5, 300), 7, 2.6, 4, colour, palette::outline,
               0);
}

// A row of small things along the front edge, above the game's bottom bar, so that the ground
// is not bare. Both pictures share them.
void frontRow(Canvas& c, ThemeArt::Kind kind, int salt) {
    const Colour colours[] = {palette::pink, palette::yellow, palette::purple, palette::red,
                              palette::sky};
    for (int i = 0; i < 7; ++i) {
        // The spacing of 75 exceeds the scatter of 20, so neighbours keep their order, and the
        // last x stays below 500 in a picture 512 wide.
        const double x = 30 + i * 75 + spread(i, salt, 20), y = 478 + spread(i, salt + 1, 12);
        // The salt shifts the colour cycle: salt 1 starts with yellow, and the fifth item wraps
        // round to pink.
        ThemeArt::draw(c, kind, x, y, 34, colours[(i + salt) % 5], palette::yellow);
    }
}

}  // namespace

Canvas SpotBackdrop::paint(const SpotScene& scene) {
    Canvas c(W, H);
    c.verticalGradient(0, 0, W, H, scene.skyTop, scene.skyBottom);
    const Colour g = scene.ground;
    const int salt = scene.number;
    // Each backdrop has its own case; a new one without a case would get the bare gradient.
    switch (scene.backdrop) {
        case Backdrop::Meadow:
            skyDots(c, 10, 320, 5, palette::white.withAlpha(0.5), salt);
            hill(c, 330, 22, 1.2, salt * 0.7, g.lighter(0.3));
            hill(c, 372, 14, 0.8, salt * 1.3, g);
            grassTufts(c, g, salt);
            frontRow(c, ThemeArt::Kind::Flower, salt);
            break;
        case Backdrop::Candy:
            skyDots(c, 16, 320, 6, palette::white.withAlpha(0.6), salt);
            hill(c, 335, 20, 1.5, salt * 0.9, g.lighter(0.35));
            hill(c, 378, 12, 1.0, salt * 1.7, g);
            for (int i = 0; i < 10; ++i)
                c.circle(spread(i, salt, W), 450 + spread(i, salt + 2, 140), 6,
                         palette::white.withAlpha(0.75), palette::outline, 0);
            frontRow(c, ThemeArt::Kind::Candy, salt);
            break;
        case Backdrop::Night:
            skyDots(c, 40, 330, 2.2, palette::white.withAlpha(0.85), salt);
            hill(c, 338, 24, 1.1, salt * 0.5, g.lighter(0.15));
            hill(c, 380, 14, 0.7, salt * 1.1, g);
            grassTufts(c, g, salt);
            frontRow(c, ThemeArt::Kind::Flower, salt);
            break;
        case Backdrop::Space:
            // Stars are spread over the full height; those low down disappear under the ground
            // painted after them.
            skyDots(c, 70, H, 1.9, palette::white, salt);
            sparkles(c, 6, palette::yellow.withAlpha(0.8), salt);
            hill(c, 385, 10, 1.4, salt * 0.8, g);
            // These patches must follow the hill or it would cover them. Their places are fixed
            // and do not depend on the salt.
            c.ellipse(80, 470, 42, 12, g.darker(0.15), palette::outline, 2.5);
            c.ellipse(300, 520, 56, 14, g.darker(0.15), palette::outline, 2.5);
            c.ellipse(460, 455, 30, 9, g.darker(0.15), palette::outline, 2.5);
            break;
        case Backdrop::Snow:
            skyDots(c, 36, H, 3.2, palette::white, salt);
            // The far hill is a darkened white instead of a lightened ground colour: the snow
            // world's ground is already white, so lightening it would leave the two hills alike.
            hill(c, 335, 18, 1.3, salt * 0.6, palette::white.darker(0.06));
            hill(c, 380, 12, 0.9, salt * 1.4, g);
            frontRow(c, ThemeArt::Kind::Tree, salt);
            break;
        case Backdrop::Magic:
            sparkles(c, 14, palette::white.withAlpha(0.75), salt);
            hill(c, 340, 16, 2.0, salt * 0.4, g.lighter(0.25));
            hill(c, 385, 10, 1.2, salt * 1.9, g);
            frontRow(c, ThemeArt::Kind::Star, salt);
            break;
    }
    return c;
}

}  // namespace content
