/*
 * Draws the buttons and keys of the music toy and names them as frames of a sheet. addFrames() is
 * the entry point: it calls the drawing functions one by one and passes each finished Canvas to
 * the SheetBuilder, which the caller owns and has to write out. The frame names are the link to
 * whoever looks the pictures up, so they must stay in step with the drawing order in addFrames().
 * The drawing functions keep no state and can be called in any order.
 */
#include "content/music/MusicSheet.h"

#include <string>

#include "content/music/MusicLook.h"
#include "content/toolkit/Icons.h"
#include "content/toolkit/SheetBuilder.h"
#include "content/toolkit/Widgets.h"

namespace content {

namespace {

constexpr int B = MusicSheet::kButtonSize, I = MusicSheet::kInstrumentSize;

// Like the other two instruments, this uses fixed coordinates for a button of 80 pixels, so
// kInstrumentSize cannot change alone. The body is 52 wide, four white keys of 13; the lines
// between them fall at x 27, 40 and 53, with a black key centred on each.
void piano(Canvas& c) {
    c.roundedRect(14, 24, 52, 34, 6, palette::white, palette::outline, 3);
    for (int i = 1; i < 4; ++i)
        c.line(14 + 13 * i, 26, 14 + 13 * i, 56, palette::outline, 2);
    for (int i : {1, 2, 3})
        c.roundedRect(14 + 13 * i - 4, 24, 8, 20, 2, palette::outline, palette::outline, 0);
}

void xylophone(Canvas& c) {
    for (int i = 0; i < 5; ++i) {
        // The bars shrink from 40 to 20 pixels and share the middle line y 40, so they taper at
        // both ends.
        const double h = 40 - 5 * i;
        c.roundedRect(13 + 11 * i, 40 - h / 2, 9, h, 3, MusicLook::keyColour(i), palette::outline,
                      2);
    }
    c.line(22, 60, 58, 24, Colour::hex(0xb5835a), 4);
    c.circle(58, 24, 5, palette::red, palette::outline, 2);
}

void trumpet(Canvas& c) {
    const Colour gold = Colour::hex(0xffc93c);
    c.roundedRect(14, 36, 36, 9, 4, gold, palette::outline, 3);
    c.polygon({{48, 34}, {66, 24}, {66, 58}, {48, 47}}, gold, palette::outline, 3);
    c.ellipse(66, 41, 4, 17, gold.darker(0.15), palette::outline, 3);
    for (int i = 0; i < 3; ++i)
        c.roundedRect(22 + 8 * i, 27, 5, 10, 2, gold.darker(0.1), palette::outline, 2);
    c.circle(14, 40, 4, gold, palette::outline, 2);
}

}  // namespace

Canvas MusicSheet::recordButton() {
    Canvas c = Widgets::roundButton(B, palette::red);
    c.circle(B / 2.0, B / 2.0 - 1, 17, palette::white, palette::outline, 4);
    c.circle(B / 2.0, B / 2.0 - 1, 8, palette::red.lighter(0.2), palette::outline, 0);
    return c;
}

Canvas MusicSheet::playButton() {
    Canvas c = Widgets::roundButton(B, palette::green);
    Icons::play(c, B / 2.0 + 3, B / 2.0 - 1, 48, palette::white);
    return c;
}

Canvas MusicSheet::runningButton() {
    Canvas c = Widgets::roundButton(B, palette::orange);
    // Centred on (44, 43), the same point as the record button's disc.
    c.roundedRect(B / 2.0 - 15, B / 2.0 - 16, 30, 30, 6, palette::white, palette::outline, 4);
    return c;
}

Canvas MusicSheet::beatButton() {
    Canvas c = Widgets::roundButton(B, palette::sky);
    const double cx = B / 2.0, cy = B / 2.0 + 3;
    c.roundedRect(cx - 20, cy - 12, 40, 24, 6, palette::red, palette::outline, 3);
    // The drum's head goes over the body's straight top edge and makes it look round; the sticks
    // drawn later end on it.
    c.ellipse(cx, cy - 12, 20, 7, palette::cream, palette::outline, 3);
    for (int i = 0; i < 3; ++i)  // the drum's cord
        c.line(cx - 16 + 12 * i, cy - 4, cx - 10 + 12 * i, cy + 10, palette::white, 2.5);
    c.line(cx - 24, cy - 32, cx - 6, cy - 15, Colour::hex(0xb5835a), 4);
    c.line(cx + 24, cy - 32, cx + 6, cy - 15, Colour::hex(0xb5835a), 4);
    return c;
}

Canvas MusicSheet::instrumentButton(int instrument) {
    Canvas c(I, I);
    c.circle(I / 2.0, I / 2.0 + 2, I / 2.0 - 4, palette::cream.darker(0.25), palette::outline, 0);
    c.circle(I / 2.0, I / 2.0, I / 2.0 - 4, palette::cream, palette::outline, 4);
    switch (instrument) {
        case 0:
            piano(c);
            break;
        case 1:
            xylophone(c);
            break;
        // Any number other than 0 and 1 ends up here, not just 2.
        default:
            trumpet(c);
            break;
    }
    return c;
}

Canvas MusicSheet::key(int index) {
    Canvas c(kKeyWidth, kKeyHeight);
    const Colour colour = MusicLook::keyColour(index);
    // The dark shape reaches down to y 158 and the face over it only to 151, so 7 pixels stay
    // visible as the key's thickness.
    c.roundedRect(4, 8, kKeyWidth - 8, kKeyHeight - 10, 22, colour.darker(0.3), palette::outline,
                  0);
    c.roundedRect(4, 3, kKeyWidth - 8, kKeyHeight - 12, 22, colour, palette::outline, 5);
    c.roundedRect(16, 12, kKeyWidth - 32, 22, 11, palette::white.withAlpha(0.4), palette::outline,
                  0);
    // eighthNote() is placed by the centre of its head, not of the whole sign, hence the shift
    // from the middle of the key.
    MusicLook::eighthNote(c, kKeyWidth / 2.0 - 8, kKeyHeight / 2.0 + 22, 34, palette::white, 4);
    // Little dots count the key's place from the left, for those who do not read letters yet.
    for (int d = 0; d <= index; ++d) {
        // Subtracting index / 2.0 keeps the row centred: index 2 gives x 49, 62 and 75. The widest
        // row, index 6, runs from 23 to 101 and still fits the face.
        const double x = kKeyWidth / 2.0 + (d - index / 2.0) * 13;
        c.circle(x, kKeyHeight - 26, 4.5, palette::white, palette::outline, 2);
    }
    return c;
}

void MusicSheet::addFrames(SheetBuilder& sheet) {
    sheet.add("4_a_1.png", recordButton());
    sheet.add("4_a_2.png", playButton());
    sheet.add("4_a_3.png", runningButton());
    sheet.add("4_a_4.png", beatButton());
    for (int i = 0; i < 3; ++i)
        sheet.add("4_b_" + std::to_string(i + 1) + ".png", instrumentButton(i));
    // The letter counts the key's place and is not its note name: "3_a.png" is the first key, C,
    // and "3_g.png" the last, B.
    for (int k = 0; k < MusicLook::kKeys; ++k)
        sheet.add(std::string("3_") + static_cast<char>('a' + k) + ".png", key(k));
}

}  // namespace content
