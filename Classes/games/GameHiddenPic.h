#pragma once
// The hidden-picture search over 25 pictures in a shuffled order. A bar along the bottom shows
// an icon of every thing still to find; a touch closer to a thing than its radius finds it,
// with a check mark on the thing and on its icon and a sparkle. A touch elsewhere above the
// bar shows a short miss mark. Once all are found an ending plays and the next picture drops
// in from the top, playable 2 s later; after the 25th the order starts again, every thing back,
// its first picture shown at once like the very first.

#include <string>
#include <vector>

#include "Classes/GameScene.h"
#include "Classes/games/ItemDataH.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class GameHiddenPic : public GameScene {
  public:
    static constexpr int kPictureCount = 25;
    static constexpr float kBarHeight = 114;
    static constexpr float kIconY = 57;
    static constexpr float kDropSeconds = 1.0f;
    static constexpr float kPlayDelay = 2.0f;  // after a picture starts to drop in
    static constexpr int kMissMarkZ = 3;
    static constexpr int kCurtainZ = 100;
    static constexpr int kEndingZ = 101;

    static engine::Ref<engine::Scene> createScene();

    bool init() override;
    void directPlay() override;  // narration after 1 s; the first picture at once
    void gameBegin() override;   // frees the last picture, builds the current one

    void addInfo() override;  // sprite sheet, shuffled order, every data file
    void makeBg();
    void setPlayEnable(bool enabled);
    void restartHiddenPic();  // ending, then the next picture drops in
    bool onTouchBegan(engine::Touch* touch) override;

    std::string pictureFile(int picture) const;  // "<gamePath>hidden_<n>_bg.jpg"
    std::string dataFile(int picture) const;     // "<gamePath>data_<n>.json"
    int currentPicture() const { return pictureOrder[static_cast<size_t>(orderIndex)]; }

    // --- state ---
    engine::Sprite* pictureSprite = nullptr;
    engine::Sprite* missMark = nullptr;
    engine::Node* pictureLayer = nullptr;             // everything of the current picture
    std::vector<ItemDataH> itemLists[kPictureCount];  // as loaded, never changed
    std::vector<int> pictureOrder;
    std::vector<engine::Ref<engine::Sprite>> itemIcons;  // icons of the things still to find
    std::vector<ItemDataH> itemsLeft;                    // things of this picture still to find
    int orderIndex = 0;
    engine::Size screenSize;

  private:
    void readItemLists();
    void skipPicturesWithoutItems();
    void addIcons(int picture);
    void findItem(size_t index);
    void showMiss(const engine::Vec2& at);

    std::string shownPicture;  // the picture on screen, freed by name when the next one comes
    int picturesBuilt = 0;     // the first picture of a visit appears at once, skipped or not
};
