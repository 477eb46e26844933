#pragma once
// The spot-the-difference game headless on the generated content, with helpers that tap the
// differences of the pair on screen in either picture and burn the fuse down.

#include <gtest/gtest.h>

#include <string>

#include "Classes/HostBridge.h"
#include "Classes/Util.h"
#include "Classes/games/GameWrongPic.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "harness/Harness.h"
#include "support/GameFixture.h"

enum class Side { Left, Right };

class SpotFixture : public GameFixture<GameWrongPic> {
  protected:
    static constexpr float kSettle = 0.15f;  // past the touch debounce

    SpotFixture() : GameFixture("spot") {}

    GameWrongPic* start() { return startGame(); }

    // Where difference `index` of the pair on screen lies in the window, in one picture.
    engine::Vec2 onScreen(size_t index, Side side) const {
        const ItemData& d = *game->differences[index];
        engine::Sprite* picture = side == Side::Left ? game->leftPicture : game->rightPicture;
        return picture->convertToWorldSpace({d.x, d.y});
    }

    void tapAndSettle(engine::Vec2 at) {
        h.tap(at);
        h.step(kSettle);
    }

    // Finds every difference but the last, alternating between the pictures.
    void findAllButOne() {
        for (int i = 0; game->differences.size() > 1; ++i)
            tapAndSettle(onScreen(0, i % 2 ? Side::Right : Side::Left));
    }

    // Steps frames until the fuse has at most `seconds` left; the frames it took.
    int burnDownTo(float seconds) {
        int frames = 0;
        while (game->remainingTime > seconds) {
            h.frames(1);
            ++frames;
        }
        return frames;
    }

    std::string inFolder(const std::string& name) const { return game->gamePath + name; }
};
