#pragma once

#include <vector>

#include "content/toolkit/Canvas.h"

namespace content {

// The cut of the 3 x 3 jigsaw. Board coordinates are pixels of the board frame with the origin at
// its top left and y down. The game places piece n with its centre on a fixed target; every
// number here is chosen so that the classic tabs and blanks make each piece's picture centre land
// on that target and the nine shapes tile the picture window exactly.
class PieceGeometry {
  public:
    static constexpr int kBoardSize = 546;       // the board frame, square
    static constexpr double kGridOrigin = 19.5;  // top left of the picture window
    static constexpr double kCell = 169;         // one cell of the 3 x 3 grid
    static constexpr double kTab = 48;           // how far a tab reaches past its cell
    static constexpr int kPictureSize = 508;     // the picture, centred on the board
    static constexpr int kPictureOrigin = (kBoardSize - kPictureSize) / 2;
    static constexpr int kMargin = 4;  // room around a shape for its outline

    enum class Side { Flat, Tab, Blank };
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;  // board pixels
    };

    static Point target(int piece);  // centre of piece 1..9 in board coordinates (y down)
    // Sides of a piece in the order top, right, bottom, left.
    static std::vector<Side> sides(int piece);
    // The closed outline of a piece in board coordinates, clockwise.
    static std::vector<Point> outline(int piece);
    // The piece picture's area on the board: centred on the target, holding the shape and margin.
    static Rect frame(int piece);
    // Every cut line of the grid (interior edges only), as polylines in board coordinates.
    static std::vector<std::vector<Point>> cutLines();

  private:
    static void appendEdge(std::vector<Point>& path, Point from, Point to, Side side);
};

}  // namespace content
