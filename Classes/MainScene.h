#pragma once
// The main menu: the scrolling landscape with its nine characters, the title, the header
// buttons and the eight game buttons. When it is shown it runs the start-up flow: network
// check, loading layer, the init-data request and its pictures, then the network error, the
// maintenance notice, the update notice or the completed menu (with the promotion popup when
// it is due). A game button plays the game's title and opens the game with a 3 s fade.

#include <memory>

#include "Classes/MenuCharacters.h"
#include "Classes/StringTable.h"
#include "Classes/popups/ToastBoxDelegate.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/KeyCode.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class Menu;
}

class MainScene : public engine::Layer, public ToastBoxDelegate {
  public:
    // Tags of the scene's children (the back key looks for them).
    static constexpr int kLoadingTag = 2;
    static constexpr int kOptionTag = 100;
    static constexpr int kUpdateTag = 102;
    static constexpr int kPromotionTag = 103;
    static constexpr int kQuitTag = 105;
    static constexpr int kNetworkErrorTag = 190;
    // Header buttons.
    static constexpr int kMoreAppTag = 0, kYoutubeTag = 1, kSettingsTag = 3;
    static constexpr float kLaunchDelay = 1.0f;  // title narration before the game
    static constexpr float kGameFade = 3.0f;
    static constexpr float kPromotionDelay = 0.5f;

    static engine::Ref<engine::Scene> createScene();
    // Asks for the pictures the menu's first frame draws, so that they are decoded and uploaded
    // while the scene before it is still shown; they are held until the menu is built.
    static void prefetchPictures();
    // Lets go of every cached picture and sprite frame but the prefetched pictures.
    static void forgetAllButPrefetched();
    bool init() override;
    ~MainScene() override;

    // Building steps.
    void makeBg();     // landscape, characters, title; then requestInfo()
    void makeMenu();   // the eight game buttons
    void setHeader();  // header buttons and the "show" report (once); then makeMenu()

    // Start-up flow.
    void requestInfo();
    bool checkInternet();
    void showLoading();
    void showNetworkError();
    void onStartUpResult(bool succeeded);

    // Buttons and input.
    void callbackHeaderButtons(engine::Object* sender);
    void gameCallBack(engine::Object* sender);
    void finishFullAds();
    void goGame();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    void make_finish_popup();
    static void showWebView();
    void clickedButtonAtIndex(ToastBox* box, int index) override;

    // The place of game button `index` (0 to 7) for a window of height `winHeight`.
    static engine::Vec2 gameButtonPosition(int index, float winHeight);
    // The scene of game `index`; null outside 0 to 7.
    static engine::Ref<engine::Scene> createGameScene(int index);
    // The scale that shows a downloaded header picture of width `width` about 105-112 wide.
    static float headerScale(float width);
    static bool pictureLoads(const std::string& path);

    engine::Layer* getContentLayer() const { return contentLayer_; }
    engine::Menu* getHeaderMenu() const { return headerMenu_; }
    engine::Menu* getGameMenu() const { return gameMenu_; }
    const MenuCharacters& getCharacters() const { return characters_; }
    bool isTouchEnabled() const { return touchEnabled_; }

  private:
    void loadResources();
    void addListeners();
    void addTitle();
    void addHeaderButton(int tag, const std::string& picture, engine::Vec2 position, bool scaled);
    void showMaintenance();
    void showUpdateNotice();
    void showPromotionIfDue();
    void openPromotion();
    void onOptionResult(int index);
    std::string text(const std::string& key, const std::string& fallback) const;

    engine::Layer* contentLayer_ = nullptr;  // children of this layer or of the content layer
    engine::Menu* headerMenu_ = nullptr;
    engine::Menu* gameMenu_ = nullptr;
    MenuCharacters characters_;  // holds a reference on each of the nine skeletons
    StringTable::Map stringTable_;
    bool touchEnabled_ = false;
    // Replies may arrive after this menu is gone; they check this first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
