#pragma once
// The layer every mini-game derives from. It loads the shared sprite sheets, animations and
// texts, reads the game's strings file, shows the pause button and answers the back key,
// starts play, builds the ending scene for the game that has one, hands out reward items and
// returns to the main menu. A game's init is one call of initAndPlay with what is its own
// (item kind and slots, whether its touches swallow); it overrides addInfo for its content and
// directPlay/gameBegin for its rounds.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "Classes/RandShuffle.h"
#include "Classes/StringTable.h"
#include "Classes/popups/ToastBoxDelegate.h"
#include "engine/base/Geometry.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/KeyCode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class BlingBling;

namespace engine {
class FiniteTimeAction;
class Menu;
class MenuItem;
class SkeletonAnimation;
class SpriteFrame;
class Touch;
}  // namespace engine

class GameScene : public engine::Layer, public ToastBoxDelegate {
  public:
    // The frame's z orders on the game layer, from the pause button up to the sparkles.
    static constexpr int kPauseButtonZ = 10;
    static constexpr int kItemSlotsZ = 12;
    static constexpr int kEffectZ = 98;  // showEffect's star burst
    static constexpr int kEndingZ = 99;
    static constexpr int kQuestionZ = 100;   // the exit question
    static constexpr int kItemPopupZ = 100;  // a reward item popping up
    static constexpr int kPausePanelZ = 101;
    static constexpr int kSparkleZ = 199;  // sparkles above everything of a game's own layer

    // --- lifecycle ---
    bool init() override;  // shared set-up; false when the layer fails
    // Starts play. The node would be an opening scene's layer, which this series does not have:
    // games pass null and it is not looked at.
    void initOpeningScene(engine::Node* openingNode);
    virtual void directPlay() {}  // games set isPlaying and call gameBegin()
    virtual void gameBegin() {}
    void initEndingScene();  // the sketch book's ending
    void endingNarration();
    // The opening's narration, which no opening of this series has: it does nothing.
    void startNarration() {}
    void menuReStartCallback(engine::Object* sender);
    void menuRestartEnableCallback(engine::Node* node);
    void menuConfirmExitCallback(engine::Object* sender);  // asks whether to leave
    void exitGame();                                       // back to the main menu
    void tempExitGame();
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);  // the back key

    // --- touches, delivered once listenToTouches() has run; the defaults ignore them ---
    virtual bool onTouchBegan(engine::Touch* touch);  // true claims the touch
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    virtual void onTouchCancelled(engine::Touch* touch);

    // --- pause panel and exit question ---
    virtual void menuStopCallback(engine::Object* sender);  // opens the pause panel
    virtual void menuResumeCallback(engine::Object* item);  // closes it
    void menuSoundCallback(engine::Object* item);           // toggles the sound switch
    void menuExitCallback(engine::Object* item);            // leaves without closing
    void clickedButtonAtIndex(ToastBox* box, int index) override;

    // --- shared helpers ---
    bool touchStart();  // touch debounce: false within 0.1 s of the last accepted touch
    void setTouchStart();
    void showEffect(const engine::Vec2& point);  // star burst, removes itself after 0.5 s
    void removeSprite(engine::Node* node);
    void playEffect(const std::string& path, bool loop);  // only while the sound is on
    void playNarration(const std::string& path);          // keeps the id in narrationId
    void stopEffect();  // stops every sound, then re-applies the sound switch

    // --- reward items ---
    void showGetItemPopup(engine::SpriteFrame* item, int number);
    void setItemAnimation(engine::Node* popupItem, int number);
    void resumeBackgroundMusic();

    // --- members the games use ---
    StringTable::Map stringTable;  // texts of the shared string table
    std::string gamePath;          // "game%d_%d%s/": the folder of every per-game file
    engine::Size visibleSize;
    const engine::Size& winSize = visibleSize;  // the games' name: window and visible area agree
    bool playEnabled = false;  // the game's rounds take touches; off until the first is ready
    // The strings file's texts and faces. The op* ones describe an opening, which this series
    // does not show: they are read and kept, the ending uses the ed* ones.
    std::string opText, edText;
    engine::Vec2 opPos, opSubPos, edFacePos;
    int opFaceWidth = 0, opSubFaceWidth = 0, edFaceWidth = 0;  // negative: mirrored
    int opFaceRotation = 0, opSubFaceRotation = 0, edFaceRotation = 0;
    int opFaceIndex = 0, opSubFaceIndex = 0, edFaceIndex = 0;  // -1: no face
    int narrationId = 0;
    engine::Menu* optionMenu = nullptr;           // child: holds the pause button
    engine::Layer* cardLayer = nullptr;           // child: item slots and collected items
    engine::MenuItem* pauseResumeItem = nullptr;  // the panel's close button while open
    bool touchLocked = false;
    bool isPlaying = false;
    bool isPaused = false;
    bool inCutScene = false;
    bool isEnding = false;
    bool isExiting = false;
    int collectedCount = 0;
    int collectedItems[10] = {};
    int itemKind = 0;                     // row of the item scale table, set before init
    int itemSlotCount = 0;                // number of item slots, set before init
    engine::Node* endingLayer = nullptr;  // child while the ending is shown
    bool backKeyEnabled = false;          // true 2 s after play starts

    GameScene();
    ~GameScene() override;

  protected:
    // What tells one game's set-up from another's.
    struct GameSetup {
        int itemKind = 0;
        int itemSlotCount = 0;
        bool swallowTouches = true;  // a touch the game claims reaches no listener after it
    };

    // The whole of a game's init: the frame's init, play off, touches to the onTouch* methods,
    // the game's addInfo, then play starts (initOpeningScene). False when the layer fails.
    bool initAndPlay(const GameSetup& setup);

    // The game's own data and content, built once before play starts.
    virtual void addInfo() {}

    // Called as the child leaves, before the fade home: a game lets go of the pictures it keeps
    // off the screen, so they do not sit beside the menu's while it is built. The fade shows the
    // screen as it is.
    virtual void dropHiddenPictures() {}

    // A game with an ending puts its own picture on the ending's "ed.jpg" sprite here; the
    // sketch book shows its finished drawing. By default the ending shows "ed.jpg" alone.
    virtual void addEndingPicture(engine::Node* /*picture*/) {}

    // Waits delay seconds, then calls call.
    static engine::Ref<engine::FiniteTimeAction> after(float delay, std::function<void()> call);

    // A new scene holding one Game layer, initialised; the body of every game's createScene.
    template <class Game>
    static engine::Ref<engine::Scene> sceneWith() {
        auto scene = engine::Scene::create();
        auto layer = engine::make<Game>();
        layer->init();
        scene->addChild(layer);
        return scene;
    }

    // A round's looping success animation at centre: it appears after half a second with the
    // success and praise sounds and removes itself 3 s later. The caller adds it.
    engine::Ref<engine::SkeletonAnimation> successAnimation(const std::string& jsonFile,
                                                            const std::string& atlasFile,
                                                            const engine::Vec2& centre);

    // How a sparkle looks: style 2 bursts stars out from the centre of area, style 1 twinkles
    // them over it (twinkleScale sizes those stars). It removes itself after lifetime seconds;
    // with 0 it stays as long as its parent.
    struct SparkleLook {
        engine::Size area;
        int style = 2;
        float twinkleScale = 1.0f;
        float lifetime = 2.0f;
    };

    // A sparkle centred at `at` on parent, at kSparkleZ: what a find, a snap or a match shows.
    static BlingBling* addSparkle(engine::Node& parent, const engine::Vec2& at,
                                  const SparkleLook& look);

    // Fades node and every node beneath it to transparent (fadeOut) or opaque over seconds.
    static void fadeAll(engine::Node* node, bool fadeOut, float seconds);

    // A finished round's layer leaves: it moves one z order up, over the next round's layer
    // built beside it, fades out with everything on it over 1 s and removes itself.
    static void fadeAwayAbove(engine::Node& old);

    // Drops a finished round's picture from the texture cache by its file name; a round that
    // showed none leaves the name empty, and nothing happens.
    static void forgetPicture(const std::string& file);

    // One-by-one touches at this layer's scene-graph priority go to the onTouch* methods.
    // A swallowing listener hides the touches it claims from the listeners after it.
    void listenToTouches(bool swallow);

    // A new touch the game may take: neither paused nor in a cut scene, past the touch
    // debounce (which it then restarts), and the first finger on the screen.
    bool acceptsFirstFinger(engine::Touch* touch);

  private:
    void loadSharedSheets();
    void readStrings();
    void addItemSlots();
    void addPauseButton();
    void addEndingFace(engine::Node* picture);
    void addEndingTextAndButtons();
    void addPausePanel();
    void resumePausedSounds();
    void resumeEngineSounds();

    engine::Node* pausePanel_ = nullptr;  // the dim layer holding the panel, while it is open
    // The ending's item row (tag 1), its menu (tag 0) and its text (tag 2), while it is shown.
    engine::Node* endingItemRow_ = nullptr;
    engine::Menu* endingItemMenu_ = nullptr;
    engine::Node* endingText_ = nullptr;
    std::set<void*> pausedTargets_;  // what the pause panel stopped, resumed when it goes
};
