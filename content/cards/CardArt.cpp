/*
 * Draws the art of the card game: the table, and for a stage its card back, numbered faces and
 * reward medal. Each method starts a fresh Canvas, paints from the back layer to the front and
 * returns it, so the order of the calls decides what covers what. The methods share no state: what
 * differs between stages comes from the CardDesign passed in.
 */
#include "content/cards/CardArt.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

namespace content {

namespace {
// The inner panels subtract 8 and 7 from this to round their corners less, so it has to stay above
// 8.
constexpr double kCardRadius = 18;

// The little shapes scattered over a card back, one kind per stage.
void backPattern(Canvas& c, const CardDesign& stage, double x, double y, double size) {
    const Colour colour = stage.pattern.withAlpha(0.85);
    // The first character of the letter picks the shape; anything but a, b or c gets the
    // four-pointed star, so a further stage still has a pattern.
    switch (stage.letter[0]) {
        case 'a':
            for (int i = 0; i < 5; ++i) {
                const double a = i * 2 * std::numbers::pi / 5;
                c.circle(x + size * 0.3 * std::cos(a), y + size * 0.3 * std::sin(a), size * 0.2,
                         colour, palette::outline, 0);
            }
            c.circle(x, y, size * 0.2, palette::orange, palette::outline, 0);
            break;
        case 'b':
            c.star(x, y, size * 0.5, size * 0.22, 5, colour, palette::outline, 0);
            break;
        case 'c':
            c.circle(x, y, size * 0.42, colour, palette::outline, 0);
            // Covers part of the first circle with the back's colour, which leaves a crescent.
            c.circle(x + size * 0.2, y - size * 0.12, size * 0.36, stage.back, palette::outline, 0);
            break;
        default:
            c.star(x, y, size * 0.5, size * 0.16, 4, colour, palette::outline, 0);
            break;
    }
}
}  // namespace

Canvas CardArt::table() {
    Canvas c(kTableWidth, kTableHeight);
    const Colour wood = Colour::hex(0xc98a4b), felt = Colour::hex(0xf4d9a6);
    c.roundedRect(3, 3, kTableWidth - 6, 482, 44, wood, palette::outline, 6);
    c.roundedRect(17, 14, kTableWidth - 34, 460, 30, felt, palette::outline, 4);
    // Soft stripes of grain on the play area.
    for (int i = 1; i < 8; ++i) {
        const double y = 14 + i * 460.0 / 8;
        c.line(60, y, kTableWidth - 60, y, wood.withAlpha(0.12), 6);
    }
    // Round studs at the corners of the rim.
    for (double x : {12.0, kTableWidth - 12.0})
        for (double y : {12.0, 476.0})
            c.circle(x, y, 6, palette::yellow, palette::outline, 3);
    return c;
}

Canvas CardArt::back(const CardDesign& stage) {
    Canvas c(kCardWidth, kCardHeight);
    c.roundedRect(4, 4, kCardWidth - 8, kCardHeight - 8, kCardRadius, stage.back, palette::outline,
                  5);
    c.roundedRect(15, 15, kCardWidth - 30, kCardHeight - 30, kCardRadius - 8,
                  stage.back.lighter(0.25), palette::white, 4);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            // Keeps the cells whose row and column add up to an even number, 6 of the 12, as on a
            // chessboard.
            if ((row + col) % 2) continue;
            backPattern(c, stage, 35 + col * 35, 36 + row * 39, 22);
        }
    // A big friendly question mark in a bubble: "what is under here?"
    c.circle(kCardWidth / 2.0, kCardHeight / 2.0, 34, palette::white, palette::outline, 4);
    c.text("?", kCardWidth / 2.0, kCardHeight / 2.0 + 2, 52, stage.back.darker(0.1), Font::Round,
           palette::outline, 3);
    return c;
}

Canvas CardArt::face(const CardDesign& stage, int number) {
    // Faces are numbered from 1, so number 1 reads faces[0]; 0 would wrap to a huge index.
    const CardDesign::Face& face = stage.faces[static_cast<size_t>(number - 1)];
    Canvas c(kCardWidth, kCardHeight);
    c.roundedRect(4, 4, kCardWidth - 8, kCardHeight - 8, kCardRadius, palette::cream,
                  palette::outline, 5);
    // White pictures (cloud, ghost) sit on their accent colour so that they still stand out.
    const bool white = face.main.r > 0.95 && face.main.g > 0.95 && face.main.b > 0.95;
    // White needs all three channels above 0.95: a main colour of 0.96, 0.96, 0.90 fails the test
    // and tints the paper itself, lightened by 0.78 instead of 0.55.
    const Colour paper = (white ? face.accent : face.main).lighter(white ? 0.55 : 0.78);
    c.roundedRect(13, 13, kCardWidth - 26, kCardHeight - 26, kCardRadius - 7, paper, stage.back, 4);
    const double cx = kCardWidth / 2.0, cy = kCardHeight / 2.0;
    ThemeArt::draw(c, face.kind, cx, cy, 108, face.main, face.accent);
    if (face.kind == ThemeArt::Kind::Rainbow) {
        // Cloud puffs hide the rainbow's ends.
        for (double side : {-1.0, 1.0})
            ThemeArt::draw(c, ThemeArt::Kind::Cloud, cx + side * 37, cy + 28, 60, palette::white,
                           palette::sky);
    }
    // The plain shapes get a smile like the rest.
    if (face.kind == ThemeArt::Kind::Star) c.smile(cx, cy + 8, 22);
    if (face.kind == ThemeArt::Kind::Cloud) c.smile(cx, cy + 4, 24);
    return c;
}

// A round medal on two ribbons, with the stage's first face on it.
Canvas CardArt::reward(const CardDesign& stage) {
    Canvas c(kRewardSize, kRewardSize);
    const double cx = kRewardSize / 2.0, cy = 128;
    // The ribbons go first so that the star hides their upper ends: the corners at cy + 60 and cy
    // + 80 lie within its inner radius of 100, while the tips at cy + 168 hang out below its
    // points at 124.
    for (double side : {-1.0, 1.0}) {
        c.polygon({{cx + side * 20, cy + 60},
                   {cx + side * 78, cy + 150},
                   {cx + side * 52, cy + 146},
                   {cx + side * 40, cy + 168},
                   {cx + side * 2, cy + 80}},
                  side < 0 ? palette::red : palette::sky, palette::outline, 5);
    }
    c.star(cx, cy, 124, 100, 16, palette::yellow, palette::outline, 6);
    c.circle(cx, cy, 88, stage.back.lighter(0.7), palette::outline, 5);
    // The fill is fully transparent, so this adds just a ring and the tinted disc beneath stays
    // visible.
    c.circle(cx, cy, 76, palette::white.withAlpha(0.0), stage.back, 6);
    // The emblem is an index from 0, unlike the number that face takes.
    const CardDesign::Face& face = stage.faces[static_cast<size_t>(stage.emblem)];
    ThemeArt::draw(c, face.kind, cx, cy, 120, face.main, face.accent);
    return c;
}

}  // namespace content
