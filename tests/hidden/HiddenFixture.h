#pragma once
// The hidden-picture game headless on the generated content, with helpers that tap the
// things of the picture on screen the way a child does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/HostBridge.h"
#include "Classes/Util.h"
#include "Classes/games/GameHiddenPic.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "harness/Harness.h"
#include "support/GameFixture.h"

class HiddenFixture : public GameFixture<GameHiddenPic> {
  protected:
    static constexpr float kSettle = 0.15f;  // past the touch debounce
    // From the last find to the moment the next picture may be touched: 0.5 s to the ending,
    // 4 s of ending, 2 s while the next one drops in and settles.
    static constexpr float kToNextPlayable = 0.5f + 4.0f + 2.0f;

    HiddenFixture() : GameFixture("hidden") {}

    GameHiddenPic* start() { return startGame(); }

    static bool cached(const std::string& file) {
        return engine::TextureCache::getInstance()->getTextureForKey(file) != nullptr;
    }

    // Taps the middle of the first thing still to find, then waits out the debounce.
    void findFirst() {
        ASSERT_FALSE(game->itemsLeft.empty());
        const ItemDataH item = game->itemsLeft.front();
        h.tap({item.x, item.y});
        h.step(kSettle);
    }

    // Finds every thing of the picture on screen and waits until the next one is playable.
    void finishPicture() {
        while (!game->itemsLeft.empty()) {
            findFirst();
            if (HasFatalFailure()) return;
        }
        h.step(kToNextPlayable);
    }

    // Gives the picture on screen other things to find and builds it again with them.
    void replaceItems(const std::vector<ItemDataH>& items) {
        game->itemLists[game->currentPicture()] = items;
        game->pictureLayer->removeFromParent();
        game->gameBegin();
        h.step(GameHiddenPic::kPlayDelay + 0.05f);
    }

    // Nodes of the picture's layer at a z-order.
    std::vector<engine::Node*> onPictureAt(int z) const {
        std::vector<engine::Node*> found;
        for (const auto& child : game->pictureLayer->getChildren())
            if (child->getLocalZOrder() == z) found.push_back(child.get());
        return found;
    }
};
