/*
 * Draws the puzzle's sprites and registers them under fixed frame names. Piece shapes and cut
 * lines come from PieceGeometry in board coordinates, and tracePath shifts them by the sprite's
 * own top left corner. The mask and the outline of a piece share one frame and one path, which is
 * what lets them lie exactly on each other.
 */
#include "content/jigsaw/JigsawSheet.h"

#include <cairo.h>

#include <string>

#include "content/jigsaw/PieceGeometry.h"
#include "content/toolkit/Pen.h"

namespace content {

namespace {

// Replaces the context's current path with the polyline moved by (-dx, -dy) and leaves it for the
// caller to stroke, fill or clip. points must not be empty, as the first one is read
// unconditionally.
void tracePath(cairo_t* cr, const std::vector<Point>& points, double dx, double dy, bool close) {
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x - dx, points[0].y - dy);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x - dx, points[i].y - dy);
    if (close) cairo_close_path(cr);
}

}  // namespace

void JigsawSheet::addFrames(SheetBuilder& sheet) {
    sheet.add("jigsaw_a.png", board());
    sheet.add("jigsaw_b.png", tray());
    sheet.add("linebg.png", guide());
    for (int piece = 1; piece <= 9; ++piece) {
        sheet.add("piece" + std::to_string(piece) + ".png", pieceOutline(piece));
        sheet.add("piece" + std::to_string(piece) + "-2.png", pieceMask(piece));
    }
}

Canvas JigsawSheet::board() {
    const int size = PieceGeometry::kBoardSize;
    const double inner = PieceGeometry::kGridOrigin;
    const double window = 3 * PieceGeometry::kCell;
    Canvas c(size, size);
    c.roundedRect(2, 2, size - 4, size - 4, 28, palette::orange);
    c.roundedRect(7, 7, size - 14, size - 14, 23, palette::yellow, palette::orange.darker(0.1), 2);
    // Little dots around the frame, like the studs of a wooden toy board.
    const Colour dots[] = {palette::red, palette::green, palette::sky, palette::purple};
    for (int i = 0; i < 8; ++i) {
        // Spreads eight dots evenly from 60 to size - 60: with 546 that is 60 to 486, about 60.9
        // apart.
        const double p = 60 + i * (size - 120) / 7.0;
        const Colour d = dots[i % 4];
        c.circle(p, inner / 2 + 1, 4.5, d, palette::outline, 1.5);
        c.circle(p, size - inner / 2 - 1, 4.5, d, palette::outline, 1.5);
        c.circle(inner / 2 + 1, p, 4.5, d, palette::outline, 1.5);
        c.circle(size - inner / 2 - 1, p, 4.5, d, palette::outline, 1.5);
    }
    // One pixel larger on each side than the 507 pixels of three cells, so it starts at 18.5.
    c.roundedRect(inner - 1, inner - 1, window + 2, window + 2, 6, palette::cream, palette::outline,
                  3);
    return c;
}

Canvas JigsawSheet::tray() {
    const int height = PieceGeometry::kBoardSize;
    Canvas c(kTrayWidth, height);
    c.roundedRect(2, 2, kTrayWidth - 4, height - 4, 26, palette::sky);
    c.roundedRect(10, 12, kTrayWidth - 20, height - 24, 18, palette::white.withAlpha(0.85),
                  palette::sky.darker(0.25), 2);
    return c;
}

Canvas JigsawSheet::guide() {
    const int size = PieceGeometry::kPictureSize;
    const double origin = PieceGeometry::kPictureOrigin;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Round caps add 1.5 pixels to both ends of a dash, so 10 on and 7 off look like 13 and 4.
    const double dash[] = {10, 7};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Pen::setColour(cr, palette::outline.withAlpha(0.55));
    for (const auto& line : PieceGeometry::cutLines()) {
        // The picture starts at 19 on the board, so the grid corner at 19.5 lands at 0.5 here.
        tracePath(cr, line, origin, origin, false);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    return c;
}

Canvas JigsawSheet::pieceMask(int piece) {
    const auto frame = PieceGeometry::frame(piece);
    Canvas c(frame.width, frame.height);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    tracePath(cr, PieceGeometry::outline(piece), frame.x, frame.y, true);
    Pen::setColour(cr, palette::white);
    cairo_fill(cr);
    cairo_restore(cr);
    return c;
}

Canvas JigsawSheet::pieceOutline(int piece) {
    const auto frame = PieceGeometry::frame(piece);
    const auto points = PieceGeometry::outline(piece);
    Canvas c(frame.width, frame.height);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A soft light rim just inside the edge makes the piece read as a raised piece of card.
    tracePath(cr, points, frame.x, frame.y, true);
    // The clip keeps the inner half of the 10 pixel stroke, a rim of 5. The path is preserved
    // because that stroke still needs it.
    cairo_clip_preserve(cr);
    cairo_set_line_width(cr, 10);
    Pen::setColour(cr, palette::white.withAlpha(0.35));
    cairo_stroke(cr);
    // The dark edge is centred on the outline, so its outer 1.75 pixels would be cut off by the
    // clip; they fit the frame's margin of 4. The stroke above consumed the path, hence the second
    // trace.
    cairo_reset_clip(cr);
    tracePath(cr, points, frame.x, frame.y, true);
    cairo_set_line_width(cr, 3.5);
    Pen::setColour(cr, palette::outline);
    cairo_stroke(cr);
    cairo_restore(cr);
    return c;
}

}  // namespace content
