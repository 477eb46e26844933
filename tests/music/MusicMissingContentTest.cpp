// The toy started without any of its files: every picture, skeleton and sound is missing. The
// engine logs and skips them; the toy must still run, take touches and work its recorder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/HostBridge.h"
#include "Classes/Util.h"
#include "Classes/games/GameMusic.h"
#include "harness/Harness.h"

TEST(MusicMissingContent, TheToyRunsOnWithoutItsFiles) {
    const auto empty =
        std::filesystem::temp_directory_path() / ("music-no-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    {
        Util::destroyInstance();
        HostBridge::install(nullptr);
        test::Harness h(empty.string());
        Util::getInstance()->gameIndex = 0;
        Util::getInstance()->isBackSound = true;
        h.run(GameMusic::createScene());
        auto* game = h.first<GameMusic>();
        ASSERT_NE(game, nullptr);
        h.step(1.5f);
        game->menuRecordCallback(nullptr);
        for (int k = 0; k < GameMusic::kKeyCount; ++k)
            game->playMusic(k);
        h.tap({117, 145});
        game->menuRecordCallback(nullptr);
        game->menuInstrumentCallback(game->instrumentButtons[1]);
        game->menuBeatCallback(nullptr);
        game->menuPlayCallback(nullptr);
        h.step(2.0f);
        EXPECT_FALSE(game->playingBack);
        EXPECT_EQ(game->instrument, 1);
        EXPECT_TRUE(h.logContains("game_song_img"));
        Util::destroyInstance();
    }
    std::filesystem::remove_all(empty);
}
