/*
 * Paints the toy's wide pictures from back to front, so later shapes cover earlier ones and the
 * order of calls matters. The sign of key picks the backdrop's form: below zero it gets a rainbow
 * and a smiling sun, otherwise the key's colour and a glow. Key columns are centred at 117 + 133 *
 * key in both the backdrop and the keyboard base, so the two must change together.
 */
#include "content/music/MusicScenery.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "content/music/MusicLook.h"
#include "content/toolkit/WavyBand.h"

namespace content {

namespace {

constexpr int W = MusicScenery::kWidth, H = MusicScenery::kBackdropHeight;

// The fill is forced opaque so that the rainbow and sky behind a hill don't show through it.
void hill(Canvas& c, double baseY, double amplitude, double waves, double phase, Colour colour) {
    WavyBand{baseY, amplitude, waves, phase, 0, W, 8, W, H}.draw(
        c, colour.withAlpha(1), palette::outline.withAlpha(0.7), 4);
}

void cloud(Canvas& c, double x, double y, double size) {
    const Colour white = palette::white;
    for (const double* p : {(const double[]){-0.6, 0.1, 0.45}, (const double[]){0.0, -0.15, 0.6},
                            (const double[]){0.6, 0.1, 0.45}})
        c.circle(x + p[0] * size, y + p[1] * size, p[2] * size, white, palette::outline, 3);
    // Painted after the three puffs and without an outline, to cover the puffs' strokes where they
    // cross inside the cloud's lower half.
    c.roundedRect(x - size * 0.9, y, size * 1.8, size * 0.5, size * 0.25, white, palette::outline,
                  0);
}

void rainbow(Canvas& c, double cx, double cy, double radius) {
    cairo_t* cr = c.cr();
    for (int band = 0; band < MusicLook::kKeys; ++band) {
        const Colour k = MusicLook::keyColour(band);
        // cairo_arc draws a line from any current point to its start, so the path is cleared
        // first.
        cairo_new_path(cr);
        // With y down, the angles from pi to 2 pi run over the top. The radius shrinks by the line
        // width, so bands touch without gaps: band 0 covers 223 to 237 and band 1 covers 209 to
        // 223 for a radius of 230.
        cairo_arc(cr, cx, cy, radius - band * 14, std::numbers::pi, 2 * std::numbers::pi);
        cairo_set_source_rgba(cr, k.r, k.g, k.b, 0.85);
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
    }
}

// Notes floating over the sky, the same places in every backdrop.
void floatingNotes(Canvas& c, int key) {
    const double spots[][3] = {{70, 200, 30},  {250, 170, 24}, {400, 230, 26}, {620, 175, 26},
                               {770, 235, 30}, {960, 250, 26}, {525, 175, 22}, {180, 215, 20}};
    int n = 0;
    for (const auto& s : spots) {
        const Colour fill = key < 0 ? MusicLook::keyColour(n) : MusicLook::keyColour(key);
        // Lightening every second note gives two shades even when one key colours them all.
        MusicLook::eighthNote(c, s[0], s[1], s[2], n % 2 ? fill.lighter(0.35) : fill);
        ++n;
    }
}

}  // namespace

Canvas MusicScenery::backdrop(int key) {
    Canvas c(W, H);
    // A negative key must not reach keyColour, hence the fixed sky colour.
    const Colour sky = key < 0 ? palette::sky : MusicLook::keyColour(key);
    c.verticalGradient(0, 0, W, H, sky.lighter(0.45), sky.lighter(0.8));
    if (key < 0) {
        rainbow(c, W / 2.0, 370, 230);
        c.circle(880, 165, 42, palette::yellow, palette::outline, 4);
        c.smile(880, 165, 42);
    } else {
        // A soft spotlight of the key's colour behind its character.
        c.radialGlow(117 + 133 * key, 310, 240, palette::white.withAlpha(0.75),
                     palette::white.withAlpha(0));
    }
    cloud(c, 140, 140, 34);
    cloud(c, 700, 128, 30);
    floatingNotes(c, key);
    hill(c, 330, 16, 1.4, 0.6, palette::green.lighter(0.3));
    hill(c, 370, 10, 2.2, 2.0, palette::green);
    return c;
}

Canvas MusicScenery::topBar() {
    Canvas c(W, kBarHeight);
    const Colour wood = Colour::hex(0xc98b55);
    // Starting at -30 puts the top and side borders outside the picture. The lower edge lies at
    // -30 + 124 = 94, ten pixels above the picture's bottom.
    c.roundedRect(-30, -30, W + 60, kBarHeight + 20, 36, wood, palette::outline, 5);
    c.roundedRect(-30, -30, W + 60, 30 + kBarHeight * 0.45, 30, wood.lighter(0.18),
                  palette::outline, 0);
    // Round wells under the recorder, the instruments and the beat, so the buttons sit in them.
    const Colour well = wood.darker(0.18);
    for (double x : {62.0, 168.0, 856.0})
        c.circle(x, 51, 46, well, palette::outline, 0);
    c.roundedRect(372, 8, 280, 88, 44, well, palette::outline, 0);
    // These notes fill the gap between the wells, at x 250 to 338, and the next loop fills 690 to
    // 750 with the remaining colours, up to key 6.
    for (int i = 0; i < 5; ++i)
        MusicLook::eighthNote(c, 250 + 22 * i, 62 - (i % 2) * 14, 12,
                              MusicLook::keyColour(i).withAlpha(0.9), 2);
    for (int i = 0; i < 3; ++i)
        MusicLook::eighthNote(c, 690 + 30 * i, 60 - (i % 2) * 14, 13,
                              MusicLook::keyColour(4 + i).withAlpha(0.9), 2);
    return c;
}

Canvas MusicScenery::keyboardBase() {
    Canvas c(W, kKeyboardHeight);
    const Colour wood = Colour::hex(0x9c5f3b);
    c.verticalGradient(0, 0, W, kKeyboardHeight, wood.lighter(0.1), wood.darker(0.15));
    // The shelf the characters stand on, and a groove for each key.
    c.roundedRect(-10, -10, W + 20, 30, 8, Colour::hex(0xd99a5e), palette::outline, 5);
    // Grooves are 132 wide on a pitch of 133, leaving one pixel between them: key 0 spans 51 to
    // 183 and key 1 starts at 184.
    for (int i = 0; i < MusicLook::kKeys; ++i)
        c.roundedRect(117 + 133 * i - 66, 27, 132, 176, 24, wood.darker(0.35), palette::outline, 3);
    // The studs sit 25 pixels from each side, clear of the grooves, which span 51 to 981.
    for (double x : {25.0, 999.0})
        for (double y : {60.0, 200.0})
            c.circle(x, y, 8, Colour::hex(0xffd93d), palette::outline, 3);
    return c;
}

}  // namespace content
