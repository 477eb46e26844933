/*
 * Paints the pictures of the closing screen and builds its two looping skeletons.
 * SketchEnding::write() runs everything: the painters return canvases, which it saves as JPEG for
 * the full-screen wall and as PNG where transparency is needed, while the two skeleton functions
 * key their parts under animation "1" and write their own files. The wall and the skeletons share
 * one screen size of 1024 x 614. The frame takes its measures from SketchEnding's constants, which
 * must stay in step with the place where the saved drawing is shown.
 */
#include "content/sketch/SketchEnding.h"

#include <cairo.h>

#include <cmath>
#include <vector>

#include "content/sketch/SketchSheet.h"
#include "content/toolkit/Canvas.h"
#include "content/toolkit/Output.h"
#include "content/toolkit/SkeletonWriter.h"
#include "content/toolkit/Widgets.h"

namespace content {

namespace {
using namespace palette;
constexpr int kWidth = 1024, kHeight = 614;

// (x, y) is the middle of the balloon. The string goes first and the knot last, so the knot covers
// the place where the string begins.
void balloon(Canvas& c, double x, double y, Colour colour) {
    c.line(x, y + 48, x + 8, y + 150, outline, 3);
    c.ellipse(x, y, 38, 48, colour);
    c.ellipse(x - 12, y - 18, 8, 13, white.withAlpha(0.6), outline, 0);
    c.polygon({{x - 7, y + 52}, {x + 7, y + 52}, {x, y + 44}}, colour, outline, 3);
}

// A party wall: a soft violet room, bunting along the top, balloons at the sides, a floor.
Canvas partyWall() {
    Canvas c(kWidth, kHeight);
    c.verticalGradient(0, 0, kWidth, kHeight, Colour::hex(0xc9b6ff), Colour::hex(0xffc2e2));
    for (int i = 0; i < 14; ++i)
        c.circle(40 + i * 75, 230 + (i % 3) * 120, 26, white.withAlpha(0.18), outline, 0);
    // Reaches 20 pixels past both sides and 30 below the screen, so only the floor's top edge, at
    // y = 544, shows an outline.
    c.roundedRect(-20, kHeight - 70, kWidth + 40, 100, 0, Colour::hex(0xf7b267));
    const Colour flags[] = {red, yellow, sky, green, orange, purple, pink};
    cairo_t* cr = c.cr();
    cairo_set_source_rgba(cr, outline.r, outline.g, outline.b, 1);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 0, 18);
    cairo_curve_to(cr, 300, 60, 724, 60, kWidth, 18);
    cairo_stroke(cr);
    for (int i = 0; i < 15; ++i) {
        const double x = 20 + i * 70, t = x / kWidth;
        // Follows the cord with a parabola that sags 33 pixels in the middle, close to the 31.5 of
        // the curve above, and hangs the flags 4 lower. The flag at x = 510 gets y = 55. Changing
        // the curve's control points means changing the 33 too.
        const double y = 18 + 4 * 33 * t * (1 - t) + 4;
        c.polygon({{x - 22, y}, {x + 22, y}, {x, y + 40}}, flags[i % 7], outline, 3);
    }
    balloon(c, 70, 200, red);
    balloon(c, 130, 150, yellow);
    balloon(c, 954, 200, sky);
    balloon(c, 894, 150, green);
    return c;
}

// A golden frame with a window for the drawing, stars in its corners and a ribbon below.
Canvas pictureFrame() {
    const int w = SketchEnding::kFrameWidth, h = SketchEnding::kFrameHeight;
    Canvas c(w, h);
    const double windowX = (w - SketchEnding::kWindowWidth) / 2.0;
    // 228 - 28 - 171.5 = 28.5 pixels from the canvas's top to the window.
    const double windowY =
        h / 2.0 - SketchEnding::kWindowAboveCentre - SketchEnding::kWindowHeight / 2.0;
    const double border = windowY - 6;
    // The margin below the window equals the one above: 2 * 28.5 + 343 = 400. The other 56 rows of
    // the canvas leave room for the ribbon.
    const double frameHeight = windowY * 2 + SketchEnding::kWindowHeight;
    c.roundedRect(4, 4, w - 8, frameHeight - 8, 26, Colour::hex(0xffc83d), outline, 6);
    cairo_t* cr = c.cr();
    // The window has to be cut out with CLEAR, since filling with a transparent colour would leave
    // the gold as it is. The restore brings back the normal operator for the drawing that follows.
    cairo_save(cr);
    cairo_rectangle(cr, windowX, windowY, SketchEnding::kWindowWidth, SketchEnding::kWindowHeight);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
    c.roundedRect(windowX, windowY, SketchEnding::kWindowWidth, SketchEnding::kWindowHeight, 0,
                  transparent, outline, 6);
    c.roundedRect(windowX - 10, windowY - 10, SketchEnding::kWindowWidth + 20,
                  SketchEnding::kWindowHeight + 20, 8, transparent, Colour::hex(0xd99a1e), 5);
    for (double x : {border + 2, w - border - 2.0})
        for (double y : {border + 2, windowY + SketchEnding::kWindowHeight + 8})
            c.star(x, y, 16, 7, 5, white, outline, 3);
    // the ribbon across the frame's lower edge, clear of the ending's text below it
    const double ry = frameHeight - 2, half = 170;
    const Colour tail = Colour::hex(0xd63a4a);
    // Both tails come before the band, which covers their inner ends by 10 pixels.
    c.polygon({{w / 2.0 - half + 10, ry - 14},
               {w / 2.0 - half - 26, ry + 4},
               {w / 2.0 - half + 10, ry + 22}},
              tail, outline, 4);
    c.polygon({{w / 2.0 + half - 10, ry - 14},
               {w / 2.0 + half + 26, ry + 4},
               {w / 2.0 + half - 10, ry + 22}},
              tail, outline, 4);
    c.roundedRect(w / 2.0 - half, ry - 20, 2 * half, 40, 14, red, outline, 5);
    for (int i = 0; i < 3; ++i)
        c.star(w / 2.0 - 50 + i * 50, ry, 13, 6, 5, yellow, outline, 3);
    return c;
}

// A crayon friend with arms up and a big smile.
Canvas crayonFriend(Colour colour) {
    Canvas c(120, 230);
    // Each arm is drawn twice, a 12 pixel dark line under a 6 pixel coloured one, which leaves a 3
    // pixel outline on both sides.
    c.line(18, 120, 2, 60, outline, 12);
    c.line(18, 120, 2, 60, colour.lighter(0.3), 6);
    c.line(102, 120, 118, 60, outline, 12);
    c.line(102, 120, 118, 60, colour.lighter(0.3), 6);
    c.polygon({{28, 60}, {60, 4}, {92, 60}}, colour.lighter(0.2));
    c.roundedRect(24, 56, 72, 168, 16, colour);
    c.roundedRect(28, 150, 64, 50, 8, colour.lighter(0.5), outline, 3);
    c.smile(60, 104, 36);
    return c;
}

void writeFriends(Output& out, const std::string& folder) {
    SkeletonWriter s(kWidth, kHeight);
    s.addBone({.name = "root"});
    struct Friend {
        const char* name;
        double x, y;
        int pen;
        double delay;
    };
    const Friend friends[] = {{"left", -420, -200, 1, 0}, {"right", 430, -10, 8, 0.4}};
    for (const Friend& f : friends) {
        s.addPart(f.name, "root", f.x, f.y, crayonFriend(SketchSheet::penColour(f.pen)), 0, 115);
        // One jump of 40 in 0.8 seconds; the first and last keys are equal, so the loop joins
        // without a jerk.
        for (double t : {0.0, 0.4, 0.8})
            s.translate("1", f.name, t, 0, t == 0.4 ? 40 : 0);
        // Here delay only chooses the side: above 0 the friend starts at 6 degrees, otherwise at
        // -6, so the two sway in opposite directions while they jump together.
        s.rotate("1", f.name, 0, f.delay > 0 ? 6 : -6);
        s.rotate("1", f.name, 0.4, f.delay > 0 ? -6 : 6);
        s.rotate("1", f.name, 0.8, f.delay > 0 ? 6 : -6);
    }
    s.write(out, folder + "ed_c-f");
}

// Shapes repeat every 3 pieces and the caller's colours every 7, so a pairing of shape and colour
// returns only after 21 pieces.
Canvas confettiPiece(int i, Colour colour) {
    if (i % 3 == 0) {
        Canvas star(22, 22);
        star.star(11, 11, 10, 4.5, 5, colour, outline, 1.5);
        return star;
    }
    Canvas strip(22, 14);
    strip.roundedRect(1, 1, 20, 12, 3, colour, outline, 1.5);
    return strip;
}

// Confetti over the whole screen; each piece starts at its own height, so the loop has no
// moment where they all come back to the top together.
void writeConfetti(Output& out, const std::string& folder) {
    // The screen's half height is 307, so 340 puts a 22 pixel piece fully out of sight at both
    // ends of its fall.
    constexpr double kLoop = 4.0, kTop = 340, kBottom = -340;
    constexpr int kPieces = 28;
    SkeletonWriter s(kWidth, kHeight);
    s.addBone({.name = "root"});
    const Colour colours[] = {red, yellow, sky, green, orange, purple, pink};
    for (int i = 0; i < kPieces; ++i) {
        const std::string name = "c" + std::to_string(i);
        // 367 and 980 have no common factor, so no two pieces share a column: the first ones land
        // at -490, -123, 244 and -369.
        const double x = -490 + (i * 367) % 980;
        const double phase = (i * 7 % kPieces) / static_cast<double>(kPieces);
        s.addPart(name, "root", x, 0, confettiPiece(i, colours[i % 7]));
        // With phase 0.25 a piece starts at 340 - 170 = 170, reaches the bottom after 3 seconds,
        // jumps to the top and is back at 170 after 4. Its speed is about 170 a second on both
        // stretches.
        const double start = kTop + phase * (kBottom - kTop);
        const double atBottom = (1 - phase) * kLoop;
        s.translate("1", name, 0, 0, start);
        // Stepped holds the piece at the bottom until the next key, so it does not glide visibly
        // back up.
        s.translate("1", name, atBottom, 0, kBottom, SkeletonWriter::Curve::Stepped);
        // At phase 0 the bottom is reached just as the loop ends, and this key would lie beyond
        // it.
        if (atBottom + 0.001 < kLoop) s.translate("1", name, atBottom + 0.001, 0, kTop);
        s.translate("1", name, kLoop, 0, start);
        const double swing = i % 2 ? 35 : -35;
        // Five keys, one second apart, swap sides each time; the first and the fifth agree, which
        // closes the loop.
        for (int k = 0; k <= 4; ++k)
            s.rotate("1", name, k * kLoop / 4, k % 2 ? swing : -swing);
    }
    s.write(out, folder + "ed_falling");
}
}  // namespace

void SketchEnding::write(Output& out, const std::string& folder) {
    out.write(folder + "ed.jpg", partyWall().toJpeg(88));
    out.write(folder + "ed_a.png", Widgets::rays(820, Colour::hex(0xfff3a0), 18).toPng());
    out.write(folder + "ed_b.png", pictureFrame().toPng());
    writeFriends(out, folder);
    writeConfetti(out, folder);
}

}  // namespace content
