#pragma once
// The matching-card game headless on the generated content, with helpers that find the cards
// on screen and turn them with taps the way a child does.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>

#include "Classes/HostBridge.h"
#include "Classes/Util.h"
#include "Classes/games/GameSameCard.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "engine/base/WallClock.h"
#include "harness/Harness.h"
#include "support/GameFixture.h"

class CardsFixture : public GameFixture<GameSameCard> {
  protected:
    static constexpr float kDebounce = 0.12f;       // past the frame's touch debounce
    static constexpr float kAfterMatch = 0.45f;     // the second card's flip and the comparison
    static constexpr float kAfterMismatch = 1.15f;  // ... and the turn back
    static constexpr float kStageChange = 4.6f;     // reward, the next stage built and slid in

    CardsFixture() : GameFixture("cards") {}

    GameSameCard* start(std::time_t clock = test::Harness::kFixedClock) {
        engine::WallClock::fix(clock);
        startGame();
        h.step(0.6f);  // play starts half a second in
        return game;
    }

    engine::Sprite* card(int index) const { return game->cards[static_cast<size_t>(index)].get(); }
    engine::Node* face(int index) const {
        return card(index)->getChildByTag(GameSameCard::kFaceTag);
    }
    bool faceUp(int index) const { return face(index)->getOpacity() == 255; }

    // Where card `index` shows on screen.
    engine::Vec2 onScreen(int index) const {
        engine::Sprite* c = card(index);
        return c->getParent()->convertToWorldSpace(c->getPosition());
    }

    void tapCard(int index) {
        h.tap(onScreen(index));
        h.step(kDebounce);
    }

    // Two cards of the current stage that show the same face, not yet matched.
    std::pair<int, int> aPair() const {
        for (int i = 0; i < GameSameCard::kCardCount; ++i)
            for (int j = i + 1; j < GameSameCard::kCardCount; ++j)
                if (card(i)->getTag() != GameSameCard::kMatchedTag &&
                    card(i)->getTag() == card(j)->getTag())
                    return {i, j};
        return {-1, -1};
    }

    // Two unmatched cards with different faces.
    std::pair<int, int> aMismatch() const {
        for (int i = 0; i < GameSameCard::kCardCount; ++i)
            for (int j = i + 1; j < GameSameCard::kCardCount; ++j)
                if (card(i)->getTag() != GameSameCard::kMatchedTag &&
                    card(j)->getTag() != GameSameCard::kMatchedTag &&
                    card(i)->getTag() != card(j)->getTag())
                    return {i, j};
        return {-1, -1};
    }

    void turnPair(std::pair<int, int> cards, float wait) {
        tapCard(cards.first);
        tapCard(cards.second);
        h.step(wait);
    }

    // Finds every pair but the last; the fifth is left to the caller.
    void matchFourPairs() {
        for (int n = 0; n < GameSameCard::kPairCount - 1; ++n)
            turnPair(aPair(), kAfterMatch);
    }

    void solveStage() {
        for (int n = 0; n < GameSameCard::kPairCount; ++n)
            turnPair(aPair(), kAfterMatch);
    }
};
