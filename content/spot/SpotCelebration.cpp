/*
 * Builds the celebration skeleton from freshly drawn canvases: a sun and a banner in the middle
 * and six stars on an ellipse around them, all hung on "root". The keys all belong to animation
 * "1" and run from 0 to kLoop, where the parts are back at their starting pose or within one
 * degree of it, so the repeat shows no jump.
 */
#include "content/spot/SpotCelebration.h"

#include <cmath>
#include <numbers>
#include <string>

#include "content/toolkit/ThemeArt.h"
#include "content/toolkit/Widgets.h"

namespace content {

namespace {

constexpr double kLoop = 1.0;  // seconds of one loop of animation "1"

Canvas banner() {
    return Widgets::pillButton(440, 118, palette::pink, "Well done!", 58);
}

Canvas sun() {
    Canvas c(150, 150);
    ThemeArt::draw(c, ThemeArt::Kind::Sun, 75, 75, 140, palette::yellow, palette::orange);
    return c;
}

Canvas star(Colour colour) {
    Canvas c(70, 70);
    c.star(35, 35, 30, 13, 5, colour, palette::outline, 4);
    return c;
}

}  // namespace

SkeletonWriter SpotCelebration::skeleton() {
    SkeletonWriter s(640, 420);
    s.addBone({"root", "", 0, 0});
    s.addPart("sun", "root", 0, 95, sun());
    s.addPart("banner", "root", 0, -40, banner());

    s.scale("1", "banner", 0, 1, 1);
    s.scale("1", "banner", kLoop / 2, 1.08, 1.08);
    s.scale("1", "banner", kLoop, 1, 1);
    s.rotate("1", "sun", 0, -8);
    s.rotate("1", "sun", kLoop / 2, 8);
    s.rotate("1", "sun", kLoop, -8);

    const Colour colours[] = {palette::yellow, palette::sky,    palette::green,
                              palette::purple, palette::orange, palette::red};
    for (int i = 0; i < 6; ++i) {
        const std::string name = "star" + std::to_string(i + 1);
        // The stars stand 60 degrees apart, the first at 0.3 radians: x = 260 * 0.955 = 248, y =
        // 150 * 0.296 = 44.
        const double a = i * 2 * std::numbers::pi / 6 + 0.3;
        const double x = 260 * std::cos(a), y = 150 * std::sin(a);
        s.addPart(name, "root", x, y, star(colours[i]));
        s.rotate("1", name, 0, 0);
        // 0 and 359 degrees point almost the same way, so this key at half a turn is what spells
        // out the long way round; odd and even stars turn in opposite directions.
        s.rotate("1", name, kLoop / 2, i % 2 ? 180 : -180);
        s.rotate("1", name, kLoop, i % 2 ? 359 : -359);
        s.translate("1", name, 0, 0, 0);
        s.translate("1", name, kLoop / 2, 0, 18);
        s.translate("1", name, kLoop, 0, 0);
    }
    return s;
}

}  // namespace content
