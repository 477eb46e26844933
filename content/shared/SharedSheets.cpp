/*
 * Draws the small pictures the games have in common and packs them into four sheets, plus two
 * loose PNG files. The drawing helpers return finished canvases, and the build functions give
 * these frame names in a SheetBuilder and write the sheet to the Output passed in.
 * writeSharedSheets is the way in and runs the builders in turn; none of them uses another's
 * result. Frame counts in the build loops have to agree with the ranges the frame helpers are
 * drawn for.
 */
#include "content/shared/SharedSheets.h"

#include <cmath>
#include <numbers>
#include <string>

#include "content/toolkit/Icons.h"
#include "content/toolkit/SheetBuilder.h"
#include "content/toolkit/Widgets.h"

namespace content::shared {

namespace {

// Three balls; in frame `raised` (1..3) that ball jumps up and grows, so the frames played
// 1, 2, 3, 2 make a little wave.
Canvas loadingFrame(int raised) {
    Canvas c(180, 80);
    const Colour colours[3] = {palette::red, palette::yellow, palette::green};
    // Centres lie at x = 40, 90 and 140. A resting ball has radius 15 at y = 50, the raised one
    // radius 20 at y = 30. The loop counts from 0 but raised from 1, so raised = 2 lifts the
    // yellow ball.
    for (int i = 0; i < 3; ++i) {
        const bool up = i + 1 == raised;
        const double r = up ? 20 : 15;
        c.circle(40 + i * 50, up ? 30 : 50, r, colours[i], palette::outline, 4);
        c.circle(40 + i * 50 - r * 0.35, (up ? 30 : 50) - r * 0.35, r * 0.25,
                 palette::white.withAlpha(0.6), palette::outline, 0);
    }
    return c;
}

// Frame k of the ten-frame star burst shown where a finger touches.
Canvas effectStarFrame(int k) {
    Canvas c(128, 128);
    // Runs from 0 at k = 0 to exactly 1 at k = 9, so the last frame is fully transparent. The 9 is
    // the frame count less one and has to change together with the loop in buildImgEffect.
    const double t = k / 9.0;
    const double alpha = 1.0 - t * t;
    // The middle star is drawn in frames 0 to 3 only, growing from radius 18 to about 46; after
    // that the ring of small stars carries the burst alone.
    if (k < 4) {
        const double r = 18 + 30 * std::sin(t * std::numbers::pi * 1.2);
        c.star(64, 64, r, r * 0.45, 5, palette::yellow.withAlpha(alpha),
               palette::outline.withAlpha(alpha), 3, k * 12);
    }
    const Colour colours[4] = {palette::pink, palette::sky, palette::yellow, palette::green};
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4 + t * 0.6;
        // The square root throws the ring out fast and then slows it: the distance is 14 in frame
        // 0, about 29 in frame 1 and 57 in frame 8. With a star radius of 5 that last one just
        // fits the 64 pixels from centre to edge, so a wider spread would be cut off.
        const double d = 14 + 46 * std::sqrt(t);
        const double r = 11 * (1.0 - 0.6 * t);
        c.star(64 + d * std::cos(a), 64 + d * std::sin(a), r, r * 0.45, 5,
               colours[i % 4].withAlpha(alpha), palette::outline.withAlpha(alpha), 2, i * 20);
    }
    return c;
}

// The icon comes in as a function pointer, so a drawer must have exactly this parameter list; the
// speaker takes an extra flag, which is why soundButton draws it itself. The icon is 0.55 of the
// button, about 40 for a size of 72, and is placed one pixel above the middle.
Canvas iconButton(int size, Colour colour, void (*icon)(Canvas&, double, double, double, Colour),
                  Colour iconColour) {
    Canvas c = Widgets::roundButton(size, colour);
    icon(c, size / 2.0, size / 2.0 - 1, size * 0.55, iconColour);
    return c;
}

// The sound switch: the button sits in the upper part of a taller frame, so that at the panel's
// lowered position and 1.3 scale it lines up with the other two buttons.
Canvas soundButton(bool on) {
    Canvas c(66, 84);
    Canvas face = Widgets::roundButton(66, on ? palette::green : palette::grey);
    Icons::speaker(face, on ? 31 : 28, 32, 38, palette::white, !on);
    // Leaves 18 empty rows below the face, which puts its centre 9 pixels above the frame's
    // centre, or 11.7 at 1.3 scale.
    c.draw(face, 0, 0);
    return c;
}

Canvas itemSlot() {
    Canvas c(66, 66);
    c.roundedRect(4, 4, 58, 58, 14, palette::white.withAlpha(0.75), palette::outline, 4);
    c.star(33, 34, 17, 8, 5, palette::grey.withAlpha(0.5), palette::outline, 0);
    return c;
}

Canvas pausePanel() {
    Canvas c = Widgets::panel(kPausePanelWidth, kPausePanelHeight, palette::sky, 0, 30);
    return c;
}

void buildImgBox(Output& out) {
    SheetBuilder sheet("img_box");
    for (int i = 1; i <= 3; ++i)
        sheet.add("load_" + std::to_string(i) + ".png", loadingFrame(i));
    sheet.add("box_panel.png", Widgets::panel(200, 140, palette::yellow, 36, 24));
    sheet.write(out);
}

void buildImgEffect(Output& out) {
    SheetBuilder sheet("img_effect");
    for (int k = 0; k < 10; ++k) {
        sheet.add("effectStar" + std::to_string(k) + ".png", effectStarFrame(k));
    }
    sheet.write(out);
}

void buildImgIcon(Output& out) {
    SheetBuilder sheet("img_icon");
    sheet.add("icon_home.png", iconButton(72, palette::orange, Icons::house, palette::cream));
    sheet.add("icon_play.png", iconButton(72, palette::green, Icons::play, palette::white));
    sheet.add("icon_check.png", iconButton(72, palette::teal, Icons::tick, palette::white));
    sheet.add("icon_close.png", iconButton(72, palette::red, Icons::cross, palette::white));
    Canvas star(72, 72);
    star.star(36, 38, 32, 15, 5, palette::yellow);
    sheet.add("icon_star.png", star);
    sheet.write(out);
}

void buildDataGame(Output& out) {
    SheetBuilder sheet("data_game");
    sheet.add("option.png", iconButton(72, palette::sky, Icons::pause, palette::white));
    sheet.add("home.png", iconButton(86, palette::orange, Icons::house, palette::cream));
    // The panel's close button resumes play: a play sign, the partner of the pause button.
    sheet.add("cancel.png", iconButton(86, palette::sky, Icons::play, palette::white));
    // Both states have the same frame size, so swapping one for the other does not shift the
    // button.
    sheet.add("edit_1.png", soundButton(true));
    sheet.add("edit_1_1.png", soundButton(false));
    sheet.add("edit_box.png", pausePanel());
    sheet.add("item_slot.png", itemSlot());
    sheet.add("light.png", Widgets::rays(360, palette::yellow, 14));
    sheet.write(out);
}

Canvas burstStar() {
    Canvas c(44, 44);
    c.star(22, 23, 19, 9, 5, palette::yellow, palette::outline, 3);
    c.circle(17, 18, 3, palette::white.withAlpha(0.8), palette::outline, 0);
    return c;
}

}  // namespace

void writeSharedSheets(Output& out) {
    buildImgBox(out);
    buildImgEffect(out);
    buildImgIcon(out);
    buildDataGame(out);
    out.write("twinkle.png", Widgets::sparkle(40, palette::yellow).toPng());
    out.write("blingbling.png", burstStar().toPng());
}

}  // namespace content::shared
