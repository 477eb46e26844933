#pragma once
// One tile of the sliding puzzle: a clipping node cut to its cell, showing its part of the
// picture and its number. It knows where it stands on the grid and where it belongs.

#include "engine/scene/ClippingNode.h"

class PuzzlePiece : public engine::ClippingNode {
  public:
    ~PuzzlePiece() override;

    int row = 0;           // 0 = top
    int col = 0;           // 0 = left
    int number = 0;        // 1..8; home cell: row (number - 1) / 3, column (number - 1) % 3
    bool canMove = false;  // stands in the empty cell's row or column
    int shuffleMoves = 0;  // moves made while scrambling

    bool isHome(int gridSize) const {
        return row == (number - 1) / gridSize && col == (number - 1) % gridSize;
    }
};
