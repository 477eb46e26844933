// The main menu's game buttons and opening a game on the frame (offline, so the menu's
// start-up flow ends at once in the network error; the menu's own tests are in tests/menu).

#include "Classes/GameScene.h"
#include "Classes/LogoScene.h"
#include "Classes/MainScene.h"
#include "Classes/MyMenuItem.h"
#include "Classes/games/TestGame.h"
#include "Classes/popups/ToastBox.h"
#include "ClassesFixture.h"
#include "common/GameCatalog.h"
#include "engine/runtime/TransitionFade.h"
#include "engine/storage/SettingsStore.h"

using namespace engine;

class OfflineHost : public HostBridge {
  public:
    bool isNetworkConnected() override { return false; }
};

class MainSceneTest : public ClassesFixture {
  protected:
    void startMenu() {
        HostBridge::install(std::make_unique<OfflineHost>());
        h.settings().setBoolForKey("isCheckPrivacy", true);  // not the first start
        h.run(LogoScene::createScene());
        h.step(2.6f);
        ASSERT_EQ(runningLayer(), "MainScene");
        h.first<MainScene>()->makeMenu();  // the buttons a completed start-up flow builds
    }
};

TEST_F(MainSceneTest, EightButtonsInTwoRows) {
    startMenu();
    auto buttons = h.findAll<MyMenuItem>();
    ASSERT_EQ(buttons.size(), 8u);
    const Vec2 expected[] = {{122, 228}, {316, 228}, {511, 228}, {707, 228},
                             {902, 228}, {122, 102}, {316, 102}, {511, 102}};
    for (MyMenuItem* b : buttons) {
        EXPECT_EQ(b->getPosition(), expected[b->getTag()]) << b->getTag();
        EXPECT_GT(b->getContentSize().width, 0) << b->getTag();
    }
}

TEST_F(MainSceneTest, AButtonOpensItsGameWithAThreeSecondFade) {
    startMenu();
    MyMenuItem* button = nullptr;
    for (MyMenuItem* b : h.findAll<MyMenuItem>())
        if (b->getTag() == 3) button = b;
    ASSERT_NE(button, nullptr);
    h.first<MainScene>()->gameCallBack(button);  // the network error covers the buttons
    EXPECT_EQ(Util::getInstance()->gameIndex, 3);
    h.step(1.05f);  // the game's title first
    EXPECT_NE(dynamic_cast<TransitionFade*>(h.director().getRunningScene()), nullptr);
    h.step(3.1f);
    EXPECT_EQ(runningLayer(), "GameHiddenPic");
    EXPECT_TRUE(h.logContains("gamePath === game3_3_en/"));
}

// The menu's factory and the frame's folder follow the catalogue: each index opens the class
// the table names, which reads the folder the generator wrote for its area.
TEST_F(MainSceneTest, EachCatalogueIndexOpensItsClassOnItsFolder) {
    for (const GameCatalog::Entry& entry : GameCatalog::kGames) {
        Util::getInstance()->gameIndex = entry.index;
        h.run(MainScene::createGameScene(entry.index));
        EXPECT_EQ(runningLayer(), entry.className) << entry.index;
        auto* game =
            dynamic_cast<GameScene*>(h.director().getRunningScene()->getChildren().front().get());
        ASSERT_NE(game, nullptr) << entry.index;
        EXPECT_EQ(game->gamePath, GameCatalog::folderOf(entry.area)) << entry.index;
    }
    EXPECT_EQ(MainScene::createGameScene(-1), nullptr);
    EXPECT_EQ(MainScene::createGameScene(GameCatalog::kGameCount), nullptr);
}

TEST_F(MainSceneTest, TheTestGameEndsOnItsFifthTouchAndItsHomeButtonAsks) {
    startMenu();
    h.run(TestGame::createScene());
    ASSERT_EQ(runningLayer(), "TestGame");
    auto* game = h.first<TestGame>();
    for (int i = 0; i < TestGame::kTouchesToFinish; ++i) {
        EXPECT_FALSE(game->isEnding);
        h.tap({400, 300});
        h.step(0.2f);
    }
    EXPECT_EQ(game->touchesHandled(), TestGame::kTouchesToFinish);
    EXPECT_TRUE(game->isEnding);
    h.tap({400, 300});  // touches in the ending do not reach the game
    EXPECT_EQ(game->touchesHandled(), TestGame::kTouchesToFinish);
    h.tap({60, 614 - 48});
    EXPECT_NE(h.first<ToastBox>(), nullptr);
}
