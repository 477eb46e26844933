#pragma once
// What the tests of every game share: a fresh Util and no host bridge around each test, the
// game started headless on the generated content at its catalogue index, and the audio log
// read by file. Each game's fixture derives from it with its area word and adds its own moves.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Classes/GameScene.h"
#include "Classes/HostBridge.h"
#include "Classes/Util.h"
#include "common/GameCatalog.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "harness/Harness.h"

template <class Game>
class GameFixture : public ::testing::Test {
  protected:
    explicit GameFixture(std::string_view area) : area_(area) { resetShared(); }
    ~GameFixture() override { resetShared(); }

    static void resetShared() {
        Util::destroyInstance();
        HostBridge::install(nullptr);
    }

    // Runs the game's scene as the menu would open it, with the sound switch as given.
    Game* startGame(bool soundOn = true) {
        Util::getInstance()->gameIndex = GameCatalog::byArea(area_).index;
        Util::getInstance()->isBackSound = soundOn;
        h.run(Game::createScene());
        game = h.first<Game>();
        return game;
    }

    // How often the audio log shows `file` started, on any facility.
    int plays(const std::string& file) const {
        int count = 0;
        for (const auto& entry : h.audio().entries())
            if (entry.op == "play" && entry.file == file) ++count;
        return count;
    }
    bool played(const std::string& file) const { return plays(file) > 0; }

    // The star bursts of showEffect on the game layer right now.
    int touchEffects() const {
        int count = 0;
        for (const engine::Ref<engine::Node>& child : game->getChildren())
            if (child->getLocalZOrder() == GameScene::kEffectZ) ++count;
        return count;
    }

    mutable test::Harness h;
    Game* game = nullptr;

  private:
    std::string_view area_;
};
