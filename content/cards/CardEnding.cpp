/*
 * Builds the pictures of a cheering scene in memory, hangs them as parts on a single root bone and
 * gives them keyframes in one animation. The skeleton writer collects parts and keys, and puts
 * them out under the given path in the last step.
 */
#include "content/cards/CardEnding.h"

#include <cmath>
#include <numbers>
#include <string>

#include "content/toolkit/Canvas.h"
#include "content/toolkit/SkeletonWriter.h"

namespace content {

namespace {
constexpr double kLoop = 1.2;  // seconds of one bounce
using Bone = SkeletonWriter::Bone;

Canvas bigStar() {
    Canvas c(300, 300);
    c.radialGlow(150, 150, 150, palette::yellow.withAlpha(0.6), palette::yellow.withAlpha(0));
    c.star(150, 156, 128, 62, 5, palette::yellow, palette::outline, 7);
    // The smaller star has outline width 0, so it lightens the middle and leaves a darker rim of
    // the first one.
    c.star(150, 156, 92, 44, 5, palette::yellow.lighter(0.35), palette::outline, 0);
    c.smile(150, 160, 62);
    return c;
}

Canvas banner() {
    Canvas c(460, 110);
    c.roundedRect(6, 8, 448, 94, 47, palette::red, palette::outline, 6);
    c.text("Well done!", 230, 56, 56, palette::white, Font::Round, palette::outline, 5);
    return c;
}

Canvas smallStar(Colour colour) {
    Canvas c(70, 70);
    c.star(35, 37, 30, 14, 5, colour, palette::outline, 4);
    return c;
}
}  // namespace

void CardEnding::write(Output& out, const std::string& path) {
    SkeletonWriter s(1024, 614);
    s.addBone({"root", "", 0, 0});
    s.addPart("star", "root", 0, 40, bigStar());
    s.addPart("banner", "root", 0, -170, banner());

    // Timelines end at kLoop with the values they had at 0, so the repeat shows no jump. One axis
    // stretches while the other shrinks, which makes the star look soft.
    s.scale("1", "star", 0, 1, 1);
    s.scale("1", "star", kLoop * 0.25, 1.12, 0.92);
    s.scale("1", "star", kLoop * 0.5, 0.95, 1.08);
    s.scale("1", "star", kLoop, 1, 1);
    s.rotate("1", "star", 0, -6);
    s.rotate("1", "star", kLoop * 0.5, 6);
    s.rotate("1", "star", kLoop, -6);
    s.translate("1", "banner", 0, 0, 0);
    s.translate("1", "banner", kLoop * 0.5, 0, 10);
    s.translate("1", "banner", kLoop, 0, 0);

    const Colour colours[] = {palette::pink,   palette::sky,    palette::green,
                              palette::orange, palette::purple, palette::yellow};
    for (int i = 0; i < 6; ++i) {
        const std::string name = "hop" + std::to_string(i);
        // The angles run from 18 degrees for i = 0 to 162 for i = 5, which spreads the stars along
        // an arc.
        const double angle = std::numbers::pi * (0.1 + i * 0.16);
        const double x = 280 * std::cos(angle), y = 60 + 180 * std::sin(angle) - 40;
        s.addPart(name, "root", x, y, smallStar(colours[i]));
        // Used only as a flag: odd stars start at 30 and even ones at 0, so neighbours hop in
        // turn.
        const double phase = (i % 2) * kLoop * 0.5;
        s.translate("1", name, 0, 0, phase > 0 ? 30 : 0);
        s.translate("1", name, kLoop * 0.5, 0, phase > 0 ? 0 : 30);
        s.translate("1", name, kLoop, 0, phase > 0 ? 30 : 0);
        s.rotate("1", name, 0, i % 2 ? 20 : -20);
        s.rotate("1", name, kLoop * 0.5, i % 2 ? -20 : 20);
        s.rotate("1", name, kLoop, i % 2 ? 20 : -20);
    }
    s.write(out, path);
}

}  // namespace content
