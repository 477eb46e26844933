#pragma once
// The sliding puzzle headless on the generated content, with helpers that wait for the scramble,
// lay the board out as a test needs it, and touch tiles where they show on screen.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Classes/HostBridge.h"
#include "Classes/Util.h"
#include "Classes/games/GameSlidingPuzzle.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "harness/Harness.h"
#include "support/GameFixture.h"

class SlidingFixture : public GameFixture<GameSlidingPuzzle> {
  public:
    // A board as the child sees it, row by row from the top; 0 is the empty cell.
    using Layout = std::array<int, 9>;

  protected:
    static constexpr float kSettle = 0.15f;  // past the touch debounce

    SlidingFixture() : GameFixture("sliding") {}

    GameSlidingPuzzle* start() { return startGame(); }

    // Steps until play is enabled (the scramble is over); false after a minute without it.
    bool waitForPlay() {
        for (int frame = 0; frame < 60 * 60 && !game->playEnabled; ++frame)
            h.frames(1);
        return game->playEnabled;
    }

    void startPlaying() {
        start();
        ASSERT_TRUE(waitForPlay());
        h.step(kSettle);
    }

    // Puts every tile where the layout says, at its cell's centre, as if the child had moved
    // them there, and recounts what the game counts.
    void arrange(const Layout& layout) {
        for (int cell = 0; cell < 9; ++cell) {
            const int row = cell / 3, col = cell % 3;
            if (layout[cell] == 0) {
                game->emptyRow = row;
                game->emptyCol = col;
                continue;
            }
            PuzzlePiece* tile = game->pieces[static_cast<size_t>(layout[cell] - 1)].get();
            tile->row = row;
            tile->col = col;
            tile->setPosition(game->getPiecePosition(row, col));
        }
        game->correctCount = homeCount();
        game->setMoveEnable();
    }

    int homeCount() const {
        int count = 0;
        for (const auto& tile : game->pieces)
            count += tile->isHome(3) ? 1 : 0;
        return count;
    }

    PuzzlePiece* tileAt(int row, int col) const {
        for (const auto& tile : game->pieces)
            if (tile->row == row && tile->col == col) return tile.get();
        return nullptr;
    }

    // Where a cell's centre shows on screen.
    engine::Vec2 onScreen(int row, int col) const {
        return game->background->convertToWorldSpace(game->getPiecePosition(row, col));
    }

    // Every tile stands on its own cell's centre and the empty cell is the one cell left free.
    void expectConsistentBoard() const {
        std::array<bool, 9> taken{};
        for (const auto& tile : game->pieces) {
            const int cell = tile->row * 3 + tile->col;
            ASSERT_TRUE(tile->row >= 0 && tile->row < 3 && tile->col >= 0 && tile->col < 3);
            EXPECT_FALSE(taken[static_cast<size_t>(cell)]) << "two tiles on cell " << cell;
            taken[static_cast<size_t>(cell)] = true;
            EXPECT_EQ(tile->getPosition(), game->getPiecePosition(tile->row, tile->col))
                << "tile " << tile->number;
        }
        EXPECT_FALSE(taken[static_cast<size_t>(game->emptyRow * 3 + game->emptyCol)]);
        EXPECT_EQ(game->correctCount, homeCount());
    }

    int playCount(const std::string& file) {
        int count = 0;
        for (const auto& entry : h.audio().entries())
            if (entry.op == "play" && entry.file == file) ++count;
        return count;
    }
    std::string path(const std::string& file) const { return game->gamePath + file; }

    static std::string animationOf(engine::SkeletonAnimation* skeleton) {
        engine::Ref<engine::TrackEntry> entry = skeleton->getCurrent(0);
        return entry ? entry->animationName() : "";
    }
};
