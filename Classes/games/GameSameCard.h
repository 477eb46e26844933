#pragma once
// The matching-card memory game. Four stages, played in a shuffled order, each lay ten cards
// face down on a table: five of the stage's six faces, each twice. The child turns two cards;
// a pair stays up with a sparkle, two different cards turn back. The fifth pair ends the stage
// with a twinkle and a reward that flies into the next of the four slots, and the next stage
// slides in from the right. After the fourth stage an ending plays, the rewards are cleared
// and the game starts again with a new stage order.

#include <string>
#include <vector>

#include "Classes/games/PhasedTouchGame.h"
#include "engine/actions/Action.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class BlingBling;

class GameSameCard : public PhasedTouchGame {
  public:
    static constexpr int kStageCount = 4;
    static constexpr int kCardCount = 10;
    static constexpr int kPairCount = kCardCount / 2;
    static constexpr int kFaceCount = 6;    // faces per stage; one is left out of each deck
    static constexpr int kHolderTag = 100;  // the invisible table holding the cards
    static constexpr int kFaceTag = 200;    // a card's face, transparent while face down
    static constexpr int kMatchedTag = -1;  // a card's tag once its pair is found
    static constexpr int kFirstRewardTag = 10;
    static constexpr float kHighlightScale = 1.1f;

    // The timed steps of callBack.
    enum Step { kTurnCard = 0, kCompareCards = 1, kEnablePlay = 3, kFinishStage = 4 };

    static engine::Ref<engine::Scene> createScene();

    bool init() override;
    void directPlay() override;  // narration after 1 s, the first stage at once
    void gameBegin() override;   // a new stage order, the first stage, play after 0.5 s

    void addInfo() override;            // the two sprite sheets and the flip timing
    void initGame();                    // four stage layers and the shuffled stage letters
    void makeBg();                      // builds stage stageIndex into its layer
    void playGame(int phase) override;  // 0 began, 1 moved: the highlight under the finger
    void callBack(engine::Node* node, int step);
    void endGame();   // the ending after the fourth stage
    void endGame2();  // clears the rewards and starts again

    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    std::string backgroundFile(const std::string& letter) const;  // "<gamePath>back_<l>.jpg"
    std::string endingSkeletonFile(const char* extension) const;  // "<gamePath>ed_1.<ext>"
    engine::Node* holder() const;                                 // of the current stage

    // --- game state ---
    int matchedPairs = 0;
    int stageIndex = 0;
    int pendingIndex = -1;  // card under the finger, shown enlarged
    int firstIndex = -1;    // cards turned up, -1 none
    int secondIndex = -1;
    float flipTime = 0;      // one half of a flip
    float flipEaseRate = 0;  // of both halves' ease
    std::string stageLetters[kStageCount];
    engine::Layer* stageLayers[kStageCount] = {};  // children of this layer; null once gone
    std::vector<engine::Ref<engine::Sprite>> cards;

  private:
    engine::Ref<engine::FiniteTimeAction> squeezeHalf() const;
    engine::Ref<engine::FiniteTimeAction> expandHalf() const;
    engine::Ref<engine::FiniteTimeAction> stepAfter(float delay, int step);
    std::vector<int> dealDeck() const;
    void layCards(engine::Node* cardHolder, const std::string& letter);
    void highlightCardAt(const engine::Vec2& point);
    void dropHighlight();
    void turnCard();
    void compareCards();
    void matchPair(engine::Sprite* first, engine::Sprite* second);
    void turnBack(engine::Sprite* first, engine::Sprite* second);
    void addBurst(engine::Node* card);
    void addTwinkle();
    void finishStage();
    engine::Ref<engine::FiniteTimeAction> forgetStageLayer(int index);
    void releaseCards();

    std::string shownBackground;  // the stage background on screen, "" before the first
};
