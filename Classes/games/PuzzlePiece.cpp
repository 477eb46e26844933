/*
 * Holds the out-of-line definition of the piece's defaulted destructor.
 */
#include "Classes/games/PuzzlePiece.h"

PuzzlePiece::~PuzzlePiece() = default;
