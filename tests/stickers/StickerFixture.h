#pragma once
// The sticker board headless on the generated content, with helpers that drag stickers from the
// bar the way a child does.

#include <gtest/gtest.h>

#include <string>

#include "Classes/HostBridge.h"
#include "Classes/Util.h"
#include "Classes/games/GameSticker.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "harness/Harness.h"
#include "support/GameFixture.h"

class StickerFixture : public GameFixture<GameSticker> {
  protected:
    static constexpr float kPastDebounce = 0.12f;  // the frame refuses a touch within 0.1 s

    StickerFixture() : GameFixture("stickers") {}

    GameSticker* start() { return startGame(); }

    engine::Sprite* sticker(int j) const { return game->barStickers[static_cast<size_t>(j)].get(); }
    engine::Sprite* shadow(int j) const { return game->shadows[static_cast<size_t>(j)].get(); }
    engine::SkeletonAnimation* character(int j) const {
        return game->characters[static_cast<size_t>(j)].get();
    }
    engine::Vec2 barSpot(int j) const { return game->currentSheet().barPositions[j]; }
    engine::Vec2 target(int j) const { return game->currentSheet().targetPositions[j]; }

    // Picks sticker j off the bar, moves it to `to` and lets go there.
    void dragTo(int j, engine::Vec2 to) {
        h.down(0, barSpot(j));
        ASSERT_EQ(game->dragged, j) << "sticker " << j << " was not picked up";
        h.move(0, to);
        h.up(0, to);
        h.step(kPastDebounce);
    }

    void place(int j) { dragTo(j, target(j)); }

    // Places every sticker of the sheet on screen, in sheet order.
    void completeSheet() {
        for (int j = 0; j < game->currentSheet().count; ++j) {
            place(j);
            if (HasFatalFailure()) return;
        }
    }
};
