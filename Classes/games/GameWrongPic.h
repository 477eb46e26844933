#pragma once
// Spot the difference. Two versions of one picture stand side by side and the child taps the
// places where they differ while a fuse burns down to a bomb in 120 s. Each find is marked on
// both pictures; with all found a celebration plays, when the fuse is gone the bomb explodes,
// and either way the next of 30 shuffled pairs slides in, round and round without end.

#include <memory>
#include <string>
#include <vector>

#include "Classes/GameScene.h"
#include "Classes/games/ItemData.h"
#include "common/SpotLayout.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class GameWrongPic : public GameScene {
  public:
    static constexpr int kPairCount = spot::kPairCount;  // the generator draws as many
    static constexpr float kFuseSeconds = 120;
    static constexpr float kWarningSeconds = 10;
    static constexpr float kBottomStrip = 96;  // window y below which a miss shows nothing
    static constexpr int kPulseTag = 0;        // the bomb's pulse action
    static constexpr int kNotWarnedTag = -1;   // the bomb's own tag until the warning (then 0)

    static engine::Ref<engine::Scene> createScene();

    bool init() override;
    void directPlay() override;  // narration, then the first pair and the fuse's clock
    void gameBegin() override;   // frees the last pair's pictures, builds the current one

    void addInfo() override;  // sprite sheet, explosion animation, shuffled pairs, miss mark
    void makeBg();            // the two pictures on a new picture layer, sliding in after the first
    void makeBottomBg();      // the bar with fuse, bomb, flame and counter; reads the differences
    void gameSchedule(float dt);          // burns the fuse, warns at 10 s, explodes at 0
    void restartWrongPic(bool allFound);  // celebration or replay, then the next pair
    void endGame();                       // the remains after the explosion

    bool onTouchBegan(engine::Touch* touch) override;

    std::string pictureFile(int number, int side) const;  // "<gamePath><number>-<side>.jpg"
    std::string dataFile(int number) const;               // "<gamePath>data_<number>.json"
    int currentNumber() const { return pictureNumbers[static_cast<size_t>(pictureIndex)]; }

    // --- game state ---
    std::vector<int> pictureNumbers;  // 1..30 in play order
    int pictureIndex = 0;
    float remainingTime = 0;
    std::vector<std::unique_ptr<ItemData>> differences;  // not found yet, in file order
    engine::Layer* pictureLayer = nullptr;
    engine::Sprite* leftPicture = nullptr;
    engine::Sprite* rightPicture = nullptr;
    engine::Sprite* bottomBar = nullptr;
    engine::Sprite* fuseFrame = nullptr;
    engine::ProgressTimer* timerBar = nullptr;
    engine::Sprite* bomb = nullptr;
    bool bombWarned = false;  // the last 10 s of this pair's fuse have been announced
    engine::Sprite* flame = nullptr;
    engine::Sprite* missMark = nullptr;
    engine::Label* counter = nullptr;

  private:
    void readDifferences();
    void addBomb();
    void addFlame();
    void addCounter();
    void warn();
    void explode();
    void findDifference(size_t index, const engine::Vec2& inPicture);
    void sparkleOn(engine::Sprite* picture, const engine::Vec2& inPicture);
    void markOn(engine::Sprite* picture, const ItemData& difference);
    void showMiss(const engine::Vec2& at);
    void preloadPictures(int number, float wait);
    void celebrate();
    engine::Ref<engine::Node> fadingShade(float width, float height);

    std::vector<std::string> shownPictures_;  // the pair on screen, freed when the next comes
};
