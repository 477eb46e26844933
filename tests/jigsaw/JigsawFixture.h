#pragma once
// The jigsaw game headless on the generated content, with helpers that find the tray pieces
// on screen and drag them the way a child does.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Classes/HostBridge.h"
#include "Classes/Util.h"
#include "Classes/games/GameJigsawPuzzle.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "harness/Harness.h"
#include "support/GameFixture.h"

class JigsawFixture : public GameFixture<GameJigsawPuzzle> {
  protected:
    static constexpr float kSettle = 0.6f;  // past the debounce and the half second after a snap

    JigsawFixture() : GameFixture("jigsaw") {}

    GameJigsawPuzzle* start() { return startGame(); }

    // Where tray piece `index` shows on screen; nothing when its cell is out of sight.
    std::optional<engine::Vec2> trayPieceOnScreen(int index) const {
        engine::Node* cell = game->trayView->getContainer()->getChildByTag(index);
        engine::Sprite* piece = game->trayPieces[static_cast<size_t>(index)].get();
        if (!cell || piece->getParent() != cell) return std::nullopt;
        engine::Vec2 at = cell->convertToWorldSpace(piece->getPosition());
        if (!game->trayView->getBoundingBox().containsPoint(at)) return std::nullopt;
        return at;
    }

    // The first tray index in sight; -1 when the tray shows none.
    int firstIndexInSight() const {
        for (size_t i = 0; i < game->trayPieces.size(); ++i) {
            if (trayPieceOnScreen(static_cast<int>(i))) return static_cast<int>(i);
        }
        return -1;
    }

    int tagAt(int index) const { return game->trayPieces[static_cast<size_t>(index)]->getTag(); }
    engine::Sprite* boardPiece(int tag) const {
        return game->boardPieces[static_cast<size_t>(tag)].get();
    }

    // Puts a finger on tray piece `index`; true when the game picked it up.
    bool pick(int index) {
        std::optional<engine::Vec2> at = trayPieceOnScreen(index);
        if (!at) return false;
        h.down(0, *at);
        return game->selectedIndex == index;
    }

    // Drags tray piece `index` onto its target and lets go, then waits for the tray to settle.
    void placePiece(int index) {
        ASSERT_GE(index, 0) << "the tray shows none of its " << game->trayPieces.size()
                            << " pieces";
        const engine::Vec2 target = game->targets[tagAt(index)];
        ASSERT_TRUE(pick(index)) << "tray index " << index;
        h.move(0, target);
        h.up(0, target);
        h.step(kSettle);
    }

    // Places every piece, always taking the first one in sight.
    void solveAll() {
        while (!game->trayPieces.empty()) {
            placePiece(firstIndexInSight());
            if (HasFatalFailure()) return;
        }
    }
};
