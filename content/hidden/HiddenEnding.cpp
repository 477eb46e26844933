/*
 * Draws a star, a banner and six sparkles as separate parts hung on one root bone, then keys them
 * in the single animation "1". All tracks share the loop length kLoop and end on the value they
 * start with, so the animation repeats without a jump.
 */
#include "content/hidden/HiddenEnding.h"

#include <cmath>
#include <string>

#include "content/toolkit/Widgets.h"

namespace content {

namespace {

constexpr double kLoop = 1.2;  // seconds of one bounce

Canvas bigStar() {
    Canvas c(300, 300);
    c.star(150, 150, 140, 66, 5, palette::yellow, palette::outline, 7);
    c.smile(150, 162, 62);
    return c;
}

Canvas banner() {
    Canvas c(460, 110);
    c.roundedRect(6, 6, 448, 98, 49, palette::pink, palette::outline, 6);
    c.text("Well done!", 230, 55, 62, palette::white, Font::Round, palette::outline, 6);
    return c;
}

}  // namespace

SkeletonWriter HiddenEnding::skeleton() {
    SkeletonWriter s(600, 500);
    s.addBone({"root", "", 0, 0});
    s.addPart("star", "root", 0, 40, bigStar());
    s.addPart("banner", "root", 0, -150, banner());

    s.translate("1", "star", 0, 0, 0);
    s.translate("1", "star", kLoop / 2, 0, 40);
    s.translate("1", "star", kLoop, 0, 0);
    // The star is flattened where the bounce starts and ends, and has its true shape from 0.18 s
    // to 1.02 s.
    s.scale("1", "star", 0, 1.1, 0.9);
    s.scale("1", "star", kLoop * 0.15, 1, 1);
    s.scale("1", "star", kLoop * 0.85, 1, 1);
    s.scale("1", "star", kLoop, 1.1, 0.9);
    s.rotate("1", "banner", 0, 3);
    s.rotate("1", "banner", kLoop / 2, -3);
    s.rotate("1", "banner", kLoop, 3);

    // Little sparkles round the star, each blinking at its own moment.
    for (int i = 0; i < 6; ++i) {
        // Places 60 degrees apart on an ellipse round the star's rest point (0, 40); i = 0 lands
        // at (202, 112).
        const double a = i * 3.14159265358979 / 3 + 0.5;
        const std::string name = "twinkle" + std::to_string(i + 1);
        s.addPart(name, "root", std::round(std::cos(a) * 230), std::round(std::sin(a) * 150 + 40),
                  Widgets::sparkle(70, i % 2 ? palette::white : palette::yellow));
        const double phase = kLoop * i / 6;
        s.scale("1", name, 0, i % 2 ? 1.0 : 0.4, i % 2 ? 1.0 : 0.4);
        // The middle key sits half a loop away from phase: i = 1 has phase 0.2 and gets 0.8, i = 4
        // has 0.8 and gets 0.21. The 0.01 keeps i = 3 off the key at time 0.
        s.scale("1", name, phase < kLoop / 2 ? phase + kLoop / 2 : phase - kLoop / 2 + 0.01,
                i % 2 ? 0.4 : 1.0, i % 2 ? 0.4 : 1.0);
        s.scale("1", name, kLoop, i % 2 ? 1.0 : 0.4, i % 2 ? 1.0 : 0.4);
    }
    return s;
}

}  // namespace content
