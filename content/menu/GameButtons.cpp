/*
 * Paints the menu's game buttons and adds them to a sprite sheet. One index ties everything
 * together: it selects the frame name, the label and card colour, and the picture on the white
 * panel. Card, panel and label are common to all buttons, while a helper per game receives the
 * panel's centre and places its shapes relative to it. Canvas shapes and direct cairo calls are
 * mixed on the same context, so a clip or rotation set through cairo also holds for the Canvas
 * shapes drawn under it.
 */
#include "content/menu/GameButtons.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <numbers>

#include "content/jigsaw/PieceGeometry.h"
#include "content/toolkit/Pen.h"

namespace content {

namespace {

const Colour kInk = palette::outline;

struct Look {
    const char* label;
    Colour card;
};
// The order has to match the cases in paint(). A list shorter than kCount would still compile and
// leave a null label at its end.
const std::array<Look, GameButtons::kCount> kLooks = {{{"Music", palette::red},
                                                       {"Draw", palette::orange},
                                                       {"Stickers", palette::pink},
                                                       {"Find It", palette::teal},
                                                       {"Spot It", palette::purple},
                                                       {"Jigsaw", palette::green},
                                                       {"Slide", palette::sky},
                                                       {"Match", palette::blue}}};

// A small framed landscape, the "picture" of the two picture games.
void miniPicture(Canvas& c, double x, double y, double w, double h, bool withTree) {
    // Positions are fractions of the frame, so the layout holds at other sizes. In a 70 by 50
    // frame the tree's crown is centred 21 across and 27.5 down.
    c.roundedRect(x, y, w, h, 5, palette::sky.lighter(0.45), kInk, 2.5);
    cairo_t* cr = c.cr();
    // The hill is one and a half times as wide as the frame and centred below its bottom edge. The
    // clip cuts it off 1.5 inside the frame, clear of the frame's straight lines.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x + 1.5, y + 1.5, w - 3, h - 3);
    cairo_clip(cr);
    c.ellipse(x + w * 0.5, y + h * 1.05, w * 0.75, h * 0.45, palette::green, kInk, 2);
    c.circle(x + w * 0.78, y + h * 0.28, h * 0.13, palette::yellow, kInk, 1.5);
    if (withTree)
        c.circle(x + w * 0.3, y + h * 0.55, h * 0.16, palette::green.darker(0.2), kInk, 1.5);
    cairo_restore(cr);
}

}  // namespace

std::string GameButtons::frameName(int index) {
    // File numbers start at 1 and only the first two go without the suffix: index 1 gives
    // "lumbra_g_2.png", index 7 gives "lumbra_g_8-1.png".
    const std::string number = std::to_string(index + 1);
    return index < 2 ? "lumbra_g_" + number + ".png" : "lumbra_g_" + number + "-1.png";
}

void GameButtons::addFrames(SheetBuilder& sheet) {
    for (int i = 0; i < kCount; ++i)
        sheet.add(frameName(i), paint(i));
}

Canvas GameButtons::paint(int index) {
    Canvas c(kWidth, kHeight);
    // at() throws std::out_of_range for an index outside the list, negative ones included, so the
    // switch below only sees 0 to 7.
    const Look& look = kLooks.at(index);
    c.roundedRect(3, 5, kWidth - 6, kHeight - 8, 22, kInk, kInk, 0);  // drop shadow
    // As large as the shadow but 3 higher, which leaves a dark strip of 3 pixels showing along the
    // bottom.
    c.roundedRect(3, 2, kWidth - 6, kHeight - 8, 22, look.card, kInk, 4);
    c.roundedRect(10, 8, kWidth - 20, 70, 16, palette::white.withAlpha(0.9), kInk, 0);
    // The middle of the white panel: 8 + 70 / 2 = 43. The label's 94 is likewise midway between
    // the panel's end at 78 and the card's at 110.
    const double cx = kWidth / 2.0, cy = 43;
    switch (index) {
        case 0:
            music(c, cx, cy);
            break;
        case 1:
            sketchBook(c, cx, cy);
            break;
        case 2:
            stickers(c, cx, cy);
            break;
        case 3:
            magnifier(c, cx, cy);
            break;
        case 4:
            twoPictures(c, cx, cy);
            break;
        case 5:
            jigsaw(c, cx, cy);
            break;
        case 6:
            slidingTiles(c, cx, cy);
            break;
        case 7:
            cards(c, cx, cy);
            break;
        default:
            break;
    }
    const double size = c.fitTextSize(look.label, kWidth - 30, 24);
    c.text(look.label, cx, 94, size, palette::white, Font::Round, kInk, 3);
    return c;
}

void GameButtons::music(Canvas& c, double cx, double cy) {
    // Seven keys take 98 pixels. The extra 20 moves them left of centre, from 21 to 119 on the
    // button, to make room for the notes around 140.
    const double keyW = 14, left = cx - 3.5 * keyW - 20, top = cy - 20;
    c.roundedRect(left - 4, top - 6, 7 * keyW + 8, 50, 6, palette::red.darker(0.2), kInk, 2.5);
    for (int k = 0; k < 7; ++k)
        c.roundedRect(left + k * keyW, top, keyW, 40, 3, palette::white, kInk, 2);
    // Each number is the white key to the left of a black one. Leaving out 2 gives the piano's
    // groups of two and three. A black key is 9 wide and centred on the line between two white
    // ones, hence the 4.5.
    for (int k : {0, 1, 3, 4, 5})
        c.roundedRect(left + (k + 1) * keyW - 4.5, top, 9, 24, 2, kInk, kInk, 0);
    // Two notes floating up from the keys.
    const double nx = cx + 50;
    c.ellipse(nx - 4, cy + 8, 7, 5.5, palette::purple, kInk, 2);
    c.line(nx + 2, cy + 7, nx + 2, cy - 18, kInk, 3);
    c.line(nx + 2, cy - 18, nx + 12, cy - 12, kInk, 3);
    c.ellipse(nx + 14, cy - 4, 6, 5, palette::orange, kInk, 2);
    c.line(nx + 19, cy - 5, nx + 19, cy - 26, kInk, 3);
}

void GameButtons::sketchBook(Canvas& c, double cx, double cy) {
    const double x = cx - 48, y = cy - 26;
    c.roundedRect(x, y, 64, 54, 5, palette::white, kInk, 2.5);
    // The binding rings sit on the page's top edge, from 8 to 56 of its 64 pixels, so both ends
    // keep the same margin.
    for (int i = 0; i < 5; ++i)
        c.circle(x + 8 + i * 12, y, 3.5, palette::white, kInk, 2);
    // A child's drawing on the page: a sun and a wavy line.
    c.circle(x + 20, y + 20, 8, palette::yellow, kInk, 2);
    cairo_t* cr = c.cr();
    // On an empty path the first cairo_line_to only sets the starting point, so no stray line
    // leads into the wave.
    cairo_new_path(cr);
    for (int i = 0; i <= 20; ++i)
        cairo_line_to(cr, x + 8 + i * 2.4, y + 40 + 4 * std::sin(i * 0.9));
    Pen::setColour(cr, palette::blue);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Two crayons.
    const Colour crayons[] = {palette::red, palette::green};
    // Each crayon is drawn upright around its own origin, then moved and tilted. The save and
    // restore keep the first tilt out of the second.
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx + 34 + i * 16, cy + 2);
        cairo_rotate(cr, (i ? 20 : -15) * std::numbers::pi / 180);
        c.roundedRect(-5, -22, 10, 36, 2, crayons[i], kInk, 2);
        c.polygon({{-5, -22}, {0, -32}, {5, -22}}, crayons[i].lighter(0.3), kInk, 2);
        c.roundedRect(-5, -10, 10, 6, 0, palette::white.withAlpha(0.7), kInk, 0);
        cairo_restore(cr);
    }
}

void GameButtons::stickers(Canvas& c, double cx, double cy) {
    // Stickers have a white border; the heart's corner is peeling off.
    c.star(cx - 28, cy, 30, 14, 5, palette::white, kInk, 2.5, -8);
    // Same centre and tilt as the white star but smaller, so a white rim remains.
    c.star(cx - 28, cy, 23, 10, 5, palette::yellow, kInk, 0, -8);
    cairo_t* cr = c.cr();
    // Everything scales with s: the tip is 0.9 s below y, the notch 0.4 s above. Two calls, 26 in
    // white and 20 in red, give the heart its border.
    auto heart = [&](double x, double y, double s, Colour fill, double width) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y + s * 0.9);
        cairo_curve_to(cr, x - s * 1.4, y - s * 0.1, x - s * 0.6, y - s * 1.1, x, y - s * 0.4);
        cairo_curve_to(cr, x + s * 0.6, y - s * 1.1, x + s * 1.4, y - s * 0.1, x, y + s * 0.9);
        cairo_close_path(cr);
        Pen::setColour(cr, fill);
        cairo_fill_preserve(cr);
        Pen::setColour(cr, kInk);
        cairo_set_line_width(cr, width);
        // Width 0 means no outline. The fill kept the path, so without a stroke only the next call
        // removes it from the context.
        if (width > 0) cairo_stroke(cr);
        cairo_new_path(cr);
    };
    heart(cx + 30, cy + 2, 26, palette::white, 2.5);
    heart(cx + 30, cy + 2, 20, palette::red, 0);
    c.polygon({{cx + 44, cy + 16}, {cx + 54, cy + 2}, {cx + 40, cy + 4}},
              palette::grey.lighter(0.5), kInk, 2);
}

void GameButtons::magnifier(Canvas& c, double cx, double cy) {
    miniPicture(c, cx - 52, cy - 26, 84, 54, true);
    const double gx = cx + 22, gy = cy - 2;
    // The brown line over the thicker dark one leaves an outline of 2.5 on each side. The handle
    // starts about 22.6 from the lens centre, so the rim drawn next, of radius 22, covers the
    // joint.
    c.line(gx + 16, gy + 16, gx + 34, gy + 32, kInk, 11);
    c.line(gx + 16, gy + 16, gx + 33, gy + 31, palette::brown, 6);
    c.circle(gx, gy, 22, palette::white.withAlpha(0.45), kInk, 5);
    // Lies on the middle of the dark rim, leaving 1.5 of ink on each side. The clear fill adds
    // nothing to the glass.
    c.circle(gx, gy, 22, palette::white.withAlpha(0.0), palette::yellow.darker(0.1), 2);
    c.star(gx - 2, gy + 2, 9, 4, 5, palette::yellow, kInk, 1.5);  // the thing being found
    c.ellipse(gx - 9, gy - 10, 5, 3, palette::white.withAlpha(0.9), kInk, 0);
}

void GameButtons::twoPictures(Canvas& c, double cx, double cy) {
    miniPicture(c, cx - 76, cy - 24, 70, 50, true);
    // The same scene without its tree. The red circle's offsets, 21 and 27, are where miniPicture
    // would have put it, so change them together with the frame size.
    miniPicture(c, cx + 6, cy - 24, 70, 50, false);
    // The difference is circled on the right picture.
    c.circle(cx + 6 + 21, cy - 24 + 27, 12, palette::transparent, palette::red, 3.5);
}

void GameButtons::jigsaw(Canvas& c, double cx, double cy) {
    cairo_t* cr = c.cr();
    const double k = 0.27;
    const Colour fills[] = {palette::orange, palette::sky};
    for (int i = 0; i < 2; ++i) {
        const int piece = i + 1;  // the first piece's tab sits in the second piece's blank
        const auto points = PieceGeometry::outline(piece);
        // The outlines share one grid. This point, one cell across and half a cell down, is mapped
        // to the button's centre; the pieces then move 4 pixels each way, which opens a gap of 8
        // between them.
        const double originX = PieceGeometry::kGridOrigin + PieceGeometry::kCell;
        const double originY = PieceGeometry::kGridOrigin + PieceGeometry::kCell / 2;
        cairo_new_path(cr);
        for (const Point& p : points)
            cairo_line_to(cr, cx + (p.x - originX) * k + (i ? 4 : -4), cy + (p.y - originY) * k);
        cairo_close_path(cr);
        Pen::setColour(cr, fills[i]);
        cairo_fill_preserve(cr);
        Pen::setColour(cr, kInk);
        cairo_set_line_width(cr, 2.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    c.smile(cx - 24, cy + 2, 14);
}

void GameButtons::slidingTiles(Canvas& c, double cx, double cy) {
    // Three tiles and two gaps of 2 are 61 wide, and half of that is 1.5 * 19 + 2 = 30.5, which
    // centres the block. The tray adds 4 on each side, 69 in all.
    const double tile = 19, left = cx - 1.5 * tile - 2, top = cy - 1.5 * tile - 2;
    c.roundedRect(left - 4, top - 4, 3 * tile + 12, 3 * tile + 12, 6, palette::sky.darker(0.2),
                  kInk, 2.5);
    int number = 1;
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            // Skipped before the counter moves on, so the drawn tiles read 1 to 8.
            if (r == 2 && col == 2) continue;  // the empty slot a tile slides into
            const double x = left + col * (tile + 2), y = top + r * (tile + 2);
            c.roundedRect(x, y, tile, tile, 4, palette::yellow, kInk, 1.8);
            c.text(std::to_string(number++), x + tile / 2, y + tile / 2 + 1, 13, kInk, Font::Sans);
        }
    c.polygon({{cx + 48, cy + 10}, {cx + 62, cy + 20}, {cx + 48, cy + 30}}, palette::orange, kInk,
              2);
    // Drawn after the arrow's head and 1 pixel into it, so the orange covers the ink line between
    // the two.
    c.line(cx + 38, cy + 20, cx + 49, cy + 20, kInk, 6);
    c.line(cx + 38, cy + 20, cx + 49, cy + 20, palette::orange, 2.5);
}

void GameButtons::cards(Canvas& c, double cx, double cy) {
    cairo_t* cr = c.cr();
    // Draws the card around (0, 0), so the angle, in degrees, turns it about its own middle; the
    // restore gives the next card a straight start.
    auto card = [&](double x, double angle, bool faceUp) {
        cairo_save(cr);
        cairo_translate(cr, x, cy + 4);
        cairo_rotate(cr, angle * std::numbers::pi / 180);
        c.roundedRect(-20, -28, 40, 56, 6, faceUp ? palette::white : palette::blue.lighter(0.2),
                      kInk, 2.5);
        if (faceUp) {
            c.star(0, 0, 14, 6.5, 5, palette::yellow, kInk, 2);
        } else {
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j)
                    c.circle(i * 10, j * 14, 3, palette::white, kInk, 0);
        }
        cairo_restore(cr);
    };
    // From left to right, each card over the one before: they are 40 wide but only 34 apart. The
    // two open ones show the same star, a found pair.
    card(cx - 34, -14, false);
    card(cx, 0, true);
    card(cx + 34, 14, true);
}

}  // namespace content
