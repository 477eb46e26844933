#pragma once
// The sticker board. A scene fills the window, its stickers lie on the bottom bar and each one
// has a shadow at its place on the scene. A sticker dragged from the bar shows as its character;
// dropped on its own shadow it snaps into place, dropped anywhere else it flies back to the bar.
// When the sheet is full every character comes alive, a large sparkle plays and the next of 19
// shuffled sheets slides in from the right, forever.

#include <string>
#include <vector>

#include "Classes/games/PhasedTouchGame.h"
#include "Classes/games/StickerInfo.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"

class GameSticker : public PhasedTouchGame {
  public:
    static constexpr float kBarTop = 114;  // touches at or below it reach the bar
    static constexpr int kBarTag = 100;
    static constexpr int kPlacedTag = -1;  // a bar sticker's tag once placed; 0 while waiting
    static constexpr float kFlyBackSeconds = 0.1f;
    static constexpr float kCelebrationSeconds = 4.0f;  // before the sheets slide
    static constexpr float kSlideSeconds = 1.0f;

    // Steps of callBack.
    enum Step { kBackOnBar = 0, kSheetComplete = 1, kSheetArrived = 2, kCleanUp = 3 };

    static engine::Ref<engine::Scene> createScene();

    bool init() override;
    void directPlay() override;  // narration after 1 s; the first sheet at once
    void gameBegin() override;   // initGame, then makeBg

    void addInfo() override;  // the 19 sheets, shuffled
    void initGame();          // the current sheet's frames and its scene on the game layer
    void makeBg();            // the bar, stickers, shadows and characters into the current scene
    void playGame(int phase) override;                     // 0 began, 1 moved, 2 ended
    void onTouchCancelled(engine::Touch* touch) override;  // a held sticker goes back
    void callBack(engine::Node* node, int kind);

    // Asset names of sheet `index` (in play order) and of its sticker j.
    std::string sheetPlist(int index) const;
    std::string sheetTexture(int index) const;
    std::string sceneFile(int index) const;
    std::string barFile(int index) const;
    std::string skeletonBase(int index, int j) const;  // without ".json" / ".atlas"
    StickerInfo& sheet(int index) const { return *sheets[static_cast<size_t>(index)]; }
    StickerInfo& currentSheet() const { return sheet(sheetIndex); }

    // --- game state ---
    std::vector<engine::Ref<StickerInfo>> sheets;  // in play order
    int sheetIndex = 0;
    engine::Sprite* background = nullptr;  // the current scene; everything of a sheet is below it
    std::vector<engine::Ref<engine::Sprite>> barStickers;
    std::vector<engine::Ref<engine::Sprite>> shadows;
    std::vector<engine::Ref<engine::SkeletonAnimation>> characters;
    int dragged = -1;
    int placed = 0;
    bool hovering = false;

  private:
    engine::Ref<engine::Sprite> addScene(int index, float x);
    void pickUp();
    void drag();
    void drop();
    void snap();
    void flyBack();
    void pulseWaitingStickers();
    void completeSheet();
    void removeSheetAssets(int index);
    void readNextSheetAhead();
    engine::Vec2 inScene(const engine::Vec2& layerPoint) const;
};
