// The sliding puzzle played through touches on the generated content: the scramble, taking and
// sliding groups of tiles, the timer's steps, the end of a puzzle and the next one.

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "SlidingFixture.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/WallClock.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

using namespace engine;

namespace {
// Inversions of the tile numbers read row by row: a 3 x 3 board can be solved exactly when
// their count is even.
int inversions(const std::vector<Ref<PuzzlePiece>>& pieces) {
    std::vector<int> order(9, 0);
    for (const auto& tile : pieces)
        order[static_cast<size_t>(tile->row * 3 + tile->col)] = tile->number;
    int count = 0;
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j)
            if (order[i] && order[j] && order[i] > order[j]) ++count;
    return count;
}
}  // namespace

using SlidingPlayTest = SlidingFixture;

TEST_F(SlidingPlayTest, TheBoardStartsSolvedWithTheCellsMeasuredFromTheSheet) {
    start();
    SpriteFrame* measure = SpriteFrameCache::getInstance()->getSpriteFrameByName("sliding_a.png");
    ASSERT_NE(measure, nullptr);
    const Size outer = measure->getOriginalSize();
    EXPECT_FLOAT_EQ(game->cellSize.width, (outer.width - 20) / 3);
    EXPECT_FLOAT_EQ(game->cellSize.height, (outer.height - 20) / 3);
    ASSERT_EQ(game->pieces.size(), 8u);
    EXPECT_EQ(game->correctCount, 8);
    EXPECT_FALSE(game->playEnabled);
    expectConsistentBoard();
    for (const auto& tile : game->pieces) {
        auto* number = dynamic_cast<Label*>(tile->getChildByTag(GameSlidingPuzzle::kNumberTag));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), std::to_string(tile->number));
        EXPECT_EQ(tile->canMove, tile->row == 2 || tile->col == 2) << tile->number;
    }
}

// Follows the scramble move by move: each move takes a tile next to the empty cell, no tile
// twice in a row nor more than six times, and the count of tiles at home stays right.
TEST_F(SlidingPlayTest, TheScrambleMakesOnlyLegalHeardMovesAndLeavesASolvableBoard) {
    start();
    std::vector<int> movesOf(9, 0);
    int lastMoved = -1, moves = 0;
    int emptyRow = game->emptyRow, emptyCol = game->emptyCol;
    for (int frame = 0; frame < 60 * 60 && !game->playEnabled; ++frame) {
        h.frames(1);
        if (game->emptyRow == emptyRow && game->emptyCol == emptyCol) continue;
        ++moves;
        const int moved = game->lastMovedIndex;
        ASSERT_GE(moved, 0);
        const PuzzlePiece& tile = *game->pieces[static_cast<size_t>(moved)];
        EXPECT_EQ(tile.row, emptyRow) << "move " << moves;
        EXPECT_EQ(tile.col, emptyCol) << "move " << moves;
        EXPECT_EQ(std::abs(game->emptyRow - emptyRow) + std::abs(game->emptyCol - emptyCol), 1)
            << "only a neighbour of the empty cell moves";
        EXPECT_NE(moved, lastMoved) << "the same tile twice in a row";
        EXPECT_LE(++movesOf[static_cast<size_t>(moved)], GameSlidingPuzzle::kMaxShuffleMoves);
        EXPECT_EQ(game->correctCount, homeCount()) << "move " << moves;
        EXPECT_EQ(inversions(game->pieces) % 2, 0) << "move " << moves;
        lastMoved = moved;
        emptyRow = game->emptyRow;
        emptyCol = game->emptyCol;
    }
    ASSERT_TRUE(game->playEnabled);
    EXPECT_GT(moves, 8);
    EXPECT_EQ(playCount(path("snd_piece_move.mp3")), moves);
    h.step(0.1f);
    expectConsistentBoard();
}

// The scramble draws among its candidates: other clocks seed other scrambles. A pick that
// always took the first (or the last) candidate would scramble every game alike.
TEST_F(SlidingPlayTest, TheScrambleDiffersFromClockToClock) {
    std::set<std::vector<int>> boards;
    for (long clock : {1700000000L, 1700000001L, 1700000002L, 1700000003L}) {
        engine::WallClock::fix(clock);
        start();
        ASSERT_TRUE(waitForPlay());
        std::vector<int> board;
        for (const auto& tile : game->pieces)
            board.push_back(tile->row * 3 + tile->col);
        boards.insert(board);
    }
    EXPECT_GE(boards.size(), 3u);
}

struct GroupCase {
    const char* name;
    SlidingFixture::Layout layout;
    int touchRow, touchCol;
    int direction;
    std::vector<int> group;  // tile numbers in the order the game collects them
};

void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.name;
}

class SlidingGroupTest : public SlidingFixture, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(SlidingGroupTest, TheTouchedTileTakesEveryTileUpToTheEmptyCell) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    const GroupCase& c = GetParam();
    arrange(c.layout);
    PuzzlePiece* touched = tileAt(c.touchRow, c.touchCol);
    ASSERT_NE(touched, nullptr);
    std::vector<Ref<PuzzlePiece>> group = game->getMovePieces(touched);
    EXPECT_EQ(game->moveDirection, c.direction);
    std::vector<int> numbers;
    for (const auto& tile : group)
        numbers.push_back(tile->number);
    EXPECT_EQ(numbers, c.group);
    EXPECT_EQ(game->emptyRow, c.touchRow);
    EXPECT_EQ(game->emptyCol, c.touchCol);
}

constexpr SlidingFixture::Layout kSolved{1, 2, 3, 4, 5, 6, 7, 8, 0};
constexpr SlidingFixture::Layout kEmptyTopLeft{0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr SlidingFixture::Layout kEmptyMiddle{1, 2, 3, 4, 0, 5, 6, 7, 8};

INSTANTIATE_TEST_SUITE_P(
    Positions, SlidingGroupTest,
    ::testing::Values(GroupCase{"RowNeighbourGoesRight", kSolved, 2, 1, 3, {8}},
                      GroupCase{"FarRowTileTakesTwoRight", kSolved, 2, 0, 3, {7, 8}},
                      GroupCase{"ColumnNeighbourGoesDown", kSolved, 1, 2, 1, {6}},
                      GroupCase{"FarColumnTileTakesTwoDown", kSolved, 0, 2, 1, {3, 6}},
                      GroupCase{"FarRowTileTakesTwoLeft", kEmptyTopLeft, 0, 2, 2, {1, 2}},
                      GroupCase{"FarColumnTileTakesTwoUp", kEmptyTopLeft, 2, 0, 0, {3, 6}},
                      GroupCase{"MiddleFromTheLeft", kEmptyMiddle, 1, 0, 3, {4}},
                      GroupCase{"MiddleFromTheRight", kEmptyMiddle, 1, 2, 2, {5}},
                      GroupCase{"MiddleFromAbove", kEmptyMiddle, 0, 1, 1, {2}},
                      GroupCase{"MiddleFromBelow", kEmptyMiddle, 2, 1, 0, {7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlidingPlayTest, ATapSlidesTheTouchedTileAndTheOnesBeforeItOneCell) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    arrange(kSolved);
    const int before = playCount(path("snd_piece_move.mp3"));
    h.tap(onScreen(2, 0));  // tiles 7 and 8 move right
    EXPECT_EQ(tileAt(2, 1)->number, 7);
    EXPECT_EQ(tileAt(2, 2)->number, 8);
    EXPECT_EQ(game->emptyRow, 2);
    EXPECT_EQ(game->emptyCol, 0);
    EXPECT_EQ(game->correctCount, 6);
    EXPECT_TRUE(game->movingPieces.empty());
    EXPECT_FALSE(game->dragging);
    EXPECT_EQ(playCount(path("snd_piece_move.mp3")), before + 1);
    expectConsistentBoard();
    // Tile 4 now stands above the empty cell, tile 9's old cell is out of line.
    EXPECT_TRUE(tileAt(1, 0)->canMove);
    EXPECT_FALSE(tileAt(1, 2)->canMove);
}

TEST_F(SlidingPlayTest, ATileOutOfTheEmptyCellsLinesCannotBeTaken) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    arrange(kSolved);
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {0, 1}}) {
        h.tap(onScreen(row, col));
        h.step(kSettle);
        EXPECT_FALSE(game->dragging);
        EXPECT_EQ(game->emptyRow, 2);
        EXPECT_EQ(game->emptyCol, 2);
    }
    expectConsistentBoard();
    EXPECT_EQ(game->correctCount, 8);
}

// Tile 8 next to the empty cell on its right: its path runs one cell to the right.
TEST_F(SlidingPlayTest, TheGroupFollowsTheFingerAlongItsPathOnly) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    arrange(kSolved);
    PuzzlePiece* tile = tileAt(2, 1);
    const Vec2 home = tile->getPosition();
    const Vec2 at = onScreen(2, 1);
    const float cell = game->cellSize.width;
    h.down(0, at);
    ASSERT_TRUE(game->dragging);
    h.move(0, at + Vec2{cell * 0.5f, 0});
    EXPECT_EQ(tile->getPosition(), (home + Vec2{cell * 0.5f, 0}));
    h.move(0, at + Vec2{cell * 1.2f, 0});  // past the end: the step is dropped
    EXPECT_EQ(tile->getPosition(), (home + Vec2{cell * 0.5f, 0}));
    h.move(0, at + Vec2{cell * 1.2f, 40});  // across the path
    EXPECT_EQ(tile->getPosition(), (home + Vec2{cell * 0.5f, 0}));
    h.move(0, at + Vec2{cell * 1.0f, 40});  // a little back along it, wherever across it
    EXPECT_NEAR(tile->getPositionX(), home.x + cell * 0.3f, 0.01f);
    EXPECT_EQ(tile->getPositionY(), home.y);
    h.up(0, at);
    EXPECT_EQ(tile->row, 2);
    EXPECT_EQ(tile->col, 2);
    expectConsistentBoard();
}

// The move ends as on a lift, so the empty cell that moved when the tile was taken agrees with
// where the tiles stand.
TEST_F(SlidingPlayTest, ACancelledTouchFinishesTheMoveOfTheHeldGroup) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    arrange(kSolved);
    const Vec2 at = onScreen(0, 2);
    h.down(0, at);
    h.move(0, at + Vec2{0, -game->cellSize.height * 0.4f});
    h.director().injectTouchCancelled(0, at + Vec2{0, -game->cellSize.height * 0.4f});
    h.frames(1);
    EXPECT_EQ(tileAt(1, 2)->number, 3);
    EXPECT_EQ(tileAt(2, 2)->number, 6);
    EXPECT_EQ(game->emptyRow, 0);
    EXPECT_EQ(game->emptyCol, 2);
    EXPECT_EQ(game->correctCount, 6);
    EXPECT_FALSE(game->dragging);
    EXPECT_TRUE(game->movingPieces.empty());
    expectConsistentBoard();

    h.step(kSettle);
    h.tap(onScreen(1, 2));  // and the puzzle plays on from there
    EXPECT_EQ(game->emptyRow, 1);
    expectConsistentBoard();
}
