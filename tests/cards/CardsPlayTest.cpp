// The matching-card game played through taps on the generated content: the deck and its
// laying order, the highlight under the finger, matches and mismatches with their timings,
// the reward and the stage change, and the ending with a new game.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CardsFixture.h"
#include "Classes/BlingBling.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/SkeletonAnimation.h"

using namespace engine;

namespace {
// Counts direct children of the layer only, and by type, so other nodes on the stage layer don't
// disturb the number.
int sparklesOn(Node* layer) {
    int count = 0;
    for (const Ref<Node>& child : layer->getChildren())
        if (dynamic_cast<BlingBling*>(child.get())) ++count;
    return count;
}

// Copies the letters out, so an order taken before a restart can still be compared once the game
// has filled stageLetters anew.
std::vector<std::string> order(const GameSameCard& game) {
    return {std::begin(game.stageLetters), std::end(game.stageLetters)};
}
}  // namespace

// Adds two things to the fixture: sprite frames looked up by name, compared by pointer with what a
// card holds, and waits counted in single frames for timings that tapCard's built-in pause would
// blur.
class CardsPlayTest : public CardsFixture {
  protected:
    static SpriteFrame* frame(const std::string& name) {
        return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    // A face that is not a Sprite gives nullptr, so a caller's comparison fails instead of
    // crashing.
    SpriteFrame* faceFrameOf(int index) const {
        auto* picture = dynamic_cast<Sprite*>(face(index));
        return picture ? picture->getSpriteFrame() : nullptr;
    }

    // The stage letter whose card backs are on the table.
    std::string letterOnTable() const {
        // Judges by card 0 alone, which works because a stage's cards share one back. An empty
        // result means that none of the four backs matched.
        for (const char* letter : {"a", "b", "c", "d"})
            if (card(0)->getSpriteFrame() == frame(std::string(letter) + ".png")) return letter;
        return "";
    }

    // A tap on a card with no wait after it, to count the frames of what follows.
    void turnWithoutWaiting(int index) {
        h.down(0, onScreen(index));
        h.up(0, onScreen(index));
    }

    // Frames from now until `done` holds, at most `limit`; -1 if it never does.
    template <class Condition>
    int framesUntil(Condition done, int limit) {
        // Steps before it checks, so the smallest answer is 1, even when the condition already
        // holds. The -1 of a timeout falls outside what the callers accept and fails their check.
        for (int frame = 1; frame <= limit; ++frame) {
            h.frames(1);
            if (done()) return frame;
        }
        return -1;
    }
};

TEST_F(CardsPlayTest, EachStageDealsFiveOfItsSixFacesTwiceInTheLayingOrder) {
    // Holder coordinates of the ten places, in the order the deck is laid: columns from the
    // middle outwards, top row first.
    const float columns[] = {512, 342, 682, 172, 852};
    // Collects the missing face of each deal over all eight clock values; the check after the loop
    // needs at least two different ones.
    std::set<int> leftOut;
    for (std::time_t clock : {1700000000, 1700000001, 1700000002, 1700000003, 1700000004,
                              1700000005, 1700000006, 1700000007}) {
        start(clock);
        SCOPED_TRACE(clock);
        ASSERT_EQ(game->cards.size(), 10u);
        Node* holder = game->holder();
        const float height = holder->getContentSize().height;
        std::map<int, int> counts;
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(card(i)->getParent(), holder);
            // i / 2 picks the column and i % 2 the row, with y growing upwards. Card 0 lies at
            // (512, height - 122), card 1 below it at (512, height - 359), and card 3 at (342,
            // height - 359).
            EXPECT_EQ(card(i)->getPosition(),
                      Vec2(columns[i / 2], i % 2 ? height - 359 : height - 122));
            EXPECT_FALSE(faceUp(i));
            EXPECT_EQ(faceFrameOf(i), frame(game->stageLetters[0] + "_" +
                                            std::to_string(card(i)->getTag()) + ".png"));
            ++counts[card(i)->getTag()];
        }
        ASSERT_EQ(counts.size(), 5u);
        for (int faceNumber = 1; faceNumber <= 6; ++faceNumber) {
            // Asks with count() first, because counts[faceNumber] would insert a zero entry for
            // the face left out.
            if (!counts.count(faceNumber)) {
                leftOut.insert(faceNumber);
                continue;
            }
            EXPECT_EQ(counts[faceNumber], 2) << faceNumber;
        }
    }
    EXPECT_GT(leftOut.size(), 1u) << "the face left out changes from game to game";
}

TEST_F(CardsPlayTest, TheHighlightFollowsTheFingerAndLiftingOutsideTurnsNothing) {
    start();
    h.down(0, onScreen(0));
    EXPECT_EQ(game->pendingIndex, 0);
    EXPECT_FLOAT_EQ(card(0)->getScale(), 1.1f);
    h.move(0, onScreen(3));
    EXPECT_EQ(game->pendingIndex, 3);
    EXPECT_FLOAT_EQ(card(0)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(card(3)->getScale(), 1.1f);
    // Card 3 has an odd index, so it lies in the lower row. The rows are 359 - 122 = 237 apart,
    // and 118 up from its centre is almost exactly half way to the upper one.
    h.move(0, onScreen(3) + Vec2(0, 118));  // in the gap between the rows, on the table
    EXPECT_EQ(game->pendingIndex, -1);
    EXPECT_FLOAT_EQ(card(3)->getScale(), 1.0f);
    // The finger lifts with no card pending, so firstIndex must stay -1 although the touch began
    // on a card.
    h.move(0, {512, 595});  // above the table
    h.up(0, {512, 595});
    h.step(0.5f);
    EXPECT_EQ(game->firstIndex, -1);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(faceUp(i)) << i;
}

TEST_F(CardsPlayTest, ACancelledTouchLeavesNoCardEnlargedAndTurnsNothing) {
    start();
    h.down(0, onScreen(4));
    ASSERT_FLOAT_EQ(card(4)->getScale(), 1.1f);
    // Calls the handler directly with a null touch, so cancelling has to work from the game's own
    // state and not from a touch position.
    game->onTouchCancelled(nullptr);
    EXPECT_EQ(game->pendingIndex, -1);
    EXPECT_FLOAT_EQ(card(4)->getScale(), 1.0f);
    h.step(0.5f);
    EXPECT_FALSE(faceUp(4));
}

TEST_F(CardsPlayTest, AFlipSqueezesTheCardAndShowsTheFaceHalfWay) {
    start();
    h.down(0, onScreen(2));
    h.up(0, onScreen(2));
    EXPECT_EQ(game->firstIndex, 2);
    // Reads the vertical scale because the flip that has just begun animates the horizontal one.
    EXPECT_FLOAT_EQ(card(2)->getScaleY(), 1.0f) << "back from the highlight at once";
    EXPECT_TRUE(played(game->gamePath + "snd_card_turn.mp3"));
    // A flip takes 0.4 s. At 0.1 s the card is narrowing with its face hidden, at 0.22 s it is
    // just past the middle and shows the face, and at 0.42 s it has its full width again.
    h.step(0.1f);
    EXPECT_LT(card(2)->getScaleX(), 1.0f);
    EXPECT_FALSE(faceUp(2));
    h.step(0.12f);
    EXPECT_TRUE(faceUp(2));
    h.step(0.2f);
    EXPECT_FLOAT_EQ(card(2)->getScaleX(), 1.0f);
    EXPECT_TRUE(game->playEnabled) << "one card up: the child turns the next";
}

TEST_F(CardsPlayTest, TheFirstCardAndMatchedCardsAreNeverEnlargedOrTurnedAgain) {
    start();
    const auto [a, b] = aPair();
    tapCard(a);
    // If the card that is up could be chosen again, it would be compared with itself and count as
    // a pair. Only 0.12 s of its flip have passed here, hence the check on the vertical scale.
    h.down(0, onScreen(a));
    EXPECT_EQ(game->pendingIndex, -1);
    EXPECT_FLOAT_EQ(card(a)->getScaleY(), 1.0f);
    h.up(0, onScreen(a));
    h.step(kDebounce);
    EXPECT_EQ(game->firstIndex, a);
    EXPECT_EQ(game->secondIndex, -1);

    tapCard(b);
    h.step(kAfterMatch);
    ASSERT_EQ(game->matchedPairs, 1);
    // Drops the turning sounds of the pair itself, so that one heard after the loop could only
    // come from tapping a matched card.
    h.audio().clear();
    for (int matched : {a, b}) {
        h.down(0, onScreen(matched));
        EXPECT_EQ(game->pendingIndex, -1);
        EXPECT_FLOAT_EQ(card(matched)->getScale(), 1.0f);
        h.up(0, onScreen(matched));
        h.step(kDebounce);
    }
    EXPECT_EQ(game->firstIndex, -1);
    EXPECT_FALSE(played(game->gamePath + "snd_card_turn.mp3"));
}

TEST_F(CardsPlayTest, TouchesAreIgnoredWhileTwoCardsAreUp) {
    start();
    const auto [a, b] = aMismatch();
    tapCard(a);
    tapCard(b);
    EXPECT_FALSE(game->playEnabled);
    // Orders 0, 1 and 2 by whether the card is already up; false sorts before true, so the minimum
    // is the first one still down. With a = 0 and b = 1 that is 2, with a = 0 and b = 2 it is 1.
    // Two cards cannot occupy all three places, so one is always free.
    const int third =
        std::min({0, 1, 2}, [&](int x, int y) { return (x == a || x == b) < (y == a || y == b); });
    h.down(0, onScreen(third));
    EXPECT_EQ(game->pendingIndex, -1);
    EXPECT_FLOAT_EQ(card(third)->getScale(), 1.0f);
    h.up(0, onScreen(third));
    h.step(0.5f);
    EXPECT_FALSE(faceUp(third));
}

TEST_F(CardsPlayTest, AMatchSparklesAndPlayGoesOnAfterBothFlips) {
    start();
    const auto [a, b] = aPair();
    tapCard(a);
    // tapCard would use up 0.12 s, about seven frames at 60 a second, before counting began.
    // Counted from the release, the 0.4 s flip is the 24 frames expected below.
    turnWithoutWaiting(b);
    h.audio().clear();
    // The comparison comes when the second card's flip ends.
    EXPECT_NEAR(framesUntil([&] { return game->matchedPairs == 1; }, 60), 24, 1);
    EXPECT_EQ(card(a)->getTag(), GameSameCard::kMatchedTag);
    EXPECT_EQ(card(b)->getTag(), GameSameCard::kMatchedTag);
    EXPECT_TRUE(played("sound/ui_base_4.mp3"));
    EXPECT_TRUE(game->playEnabled);
    Node* stage = game->stageLayers[0];
    EXPECT_EQ(sparklesOn(stage), 2);
    // Each burst sits on its card: the holder's coordinates are the stage layer's.
    for (const Ref<Node>& child : stage->getChildren()) {
        if (!dynamic_cast<BlingBling*>(child.get())) continue;
        EXPECT_TRUE(child->getPosition() == onScreen(a) || child->getPosition() == onScreen(b));
    }
    // Longer than a mismatch needs to turn back, so a pair wrongly treated as one would be face
    // down by now.
    h.step(2.0f);
    EXPECT_TRUE(faceUp(a) && faceUp(b)) << "a pair stays up";
}

TEST_F(CardsPlayTest, AMismatchShowsBothCardsBeforeTheyTurnBack) {
    start();
    const auto [a, b] = aMismatch();
    tapCard(a);
    turnWithoutWaiting(b);
    // On a mismatch matchedPairs does not change, so firstIndex going back to -1 marks the
    // comparison. This is an ASSERT because the waits below are measured from that frame.
    ASSERT_NEAR(framesUntil([&] { return game->firstIndex == -1; }, 60), 24, 1);
    // Clears the sounds of the two turns, so the next turning sound is that of the cards going
    // back.
    h.audio().clear();
    EXPECT_FALSE(game->playEnabled);
    EXPECT_EQ(card(a)->getTag() > 0 && card(b)->getTag() > 0, true) << "no match";

    h.step(0.28f);  // the cards stay up for 0.3 s
    EXPECT_FLOAT_EQ(card(a)->getScaleX(), 1.0f);
    EXPECT_TRUE(faceUp(a) && faceUp(b));
    EXPECT_FALSE(played(game->gamePath + "snd_card_turn.mp3"));
    // Counted from the comparison, this is 0.33 s, just after the turn back starts at 0.3 s. The
    // next waits reach 0.53 s, past its middle at 0.5 s, and 0.73 s, past its end at 0.7 s.
    h.step(0.05f);
    EXPECT_TRUE(played(game->gamePath + "snd_card_turn.mp3"));
    EXPECT_LT(card(a)->getScaleX(), 1.0f);
    h.step(0.2f);  // past the middle of the flip back
    EXPECT_FALSE(faceUp(a) || faceUp(b));
    EXPECT_FALSE(game->playEnabled);
    h.step(0.2f);  // 0.7 s after the comparison
    EXPECT_TRUE(game->playEnabled);
    EXPECT_FLOAT_EQ(card(a)->getScaleX(), 1.0f);
    tapCard(a);
    EXPECT_EQ(game->firstIndex, a) << "the cards can be turned again";
}

// The faces go at the middle of the flip back, when the card is edge on: never before the
// turn starts, and not once the backs show again.
TEST_F(CardsPlayTest, OnAMismatchTheFacesVanishWhenTheCardsAreEdgeOn) {
    start();
    const auto [a, b] = aMismatch();
    tapCard(a);
    turnWithoutWaiting(b);
    ASSERT_GT(framesUntil([&] { return game->firstIndex == -1; }, 60), 0);
    // Expected are 30 frames: 18 with both cards up and 12 for the first half of the flip.
    const int frames = framesUntil([&] { return !faceUp(a) && !faceUp(b); }, 60);
    EXPECT_NEAR(frames, (0.3f + 0.2f) * 60, 1) << "0.3 s up, then half a flip";
    // Not compared with zero, since the frame on which the faces go may fall slightly beside the
    // exact edge-on moment.
    EXPECT_LT(card(a)->getScaleX(), 0.2f);
    EXPECT_LT(card(b)->getScaleX(), 0.2f);
}

TEST_F(CardsPlayTest, TheNarrationComesOneSecondAfterTheStart) {
    Util::getInstance()->gameIndex = 7;
    Util::getInstance()->isBackSound = true;
    // Runs the scene by hand because start() would already step 0.6 s; the waits here count from
    // the scene's beginning. The fixture's game pointer must then be set here too, as gamePath is
    // read through it.
    h.run(GameSameCard::createScene());
    game = h.first<GameSameCard>();
    h.step(0.95f);
    EXPECT_FALSE(played(game->gamePath + "narr_01.mp3"));
    h.step(0.1f);
    EXPECT_TRUE(played(game->gamePath + "narr_01.mp3"));
}

TEST_F(CardsPlayTest, TheFifthPairGivesTheRewardAndTheNextStageSlidesIn) {
    start();
    const std::string letter = game->stageLetters[0];
    matchFourPairs();
    h.audio().clear();
    const auto last = aPair();
    tapCard(last.first);
    // Pressed and released without tapCard's wait, so that 0.41 s lands just after the 0.4 s flip,
    // when the fifth match has only now been found.
    h.down(0, onScreen(last.second));
    h.up(0, onScreen(last.second));
    h.step(0.41f);
    EXPECT_EQ(game->matchedPairs, 5);
    EXPECT_FALSE(game->playEnabled);
    EXPECT_TRUE(played(game->gamePath + "snd_success.mp3"));
    EXPECT_EQ(sparklesOn(game->stageLayers[0]), 5 * 2 + 1) << "a burst per card and a twinkle";

    h.step(0.5f);  // the reward pops up
    EXPECT_EQ(game->stageIndex, 1);
    EXPECT_TRUE(played(game->gamePath + "card_0.mp3"));
    h.step(2.1f);  // and has flown into the first slot
    // In cardLayer the slots are found under tags 0 to 3 and the rewards under tags of their own,
    // so a reward's place can be checked against its slot.
    Node* reward = game->cardLayer->getChildByTag(GameSameCard::kFirstRewardTag);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getPosition(), game->cardLayer->getChildByTag(0)->getPosition());
    EXPECT_FLOAT_EQ(reward->getScale(), 0.2f);
    auto* rewardSprite = dynamic_cast<Sprite*>(reward);
    EXPECT_EQ(rewardSprite->getSpriteFrame(), frame(letter + "_card.png"));
    EXPECT_EQ(game->collectedItems[0], 0);

    // 4 s after the reward the new stage has arrived and is playable.
    Layer* next = game->stageLayers[1];
    EXPECT_EQ(game->cards.size(), 10u) << "built off screen";
    // Brings the time since the fifth match to about 0.01 + 0.5 + 2.1 + 1.8 = 4.41 s, with the
    // stage still sliding. The 0.15 s after it lead to 4.56 s, within the 4.6 s of kStageChange.
    h.step(1.8f);
    EXPECT_GT(next->getPositionX(), 0);
    EXPECT_FALSE(game->playEnabled);
    h.step(0.15f);
    EXPECT_FLOAT_EQ(next->getPositionX(), 0);
    EXPECT_TRUE(game->playEnabled);
    EXPECT_EQ(game->stageLayers[0], nullptr) << "the finished stage has gone";
    EXPECT_EQ(game->matchedPairs, 0);
    EXPECT_EQ(letterOnTable(), game->stageLetters[1]);
    tapCard(aPair().first);
    EXPECT_NE(game->firstIndex, -1);
}

TEST_F(CardsPlayTest, AfterTheFourthStageTheRewardsGoAndANewOrderStarts) {
    bool orderChanged = false;
    for (std::time_t clock : {1700000000, 1700000011, 1700000023}) {
        start(clock);
        SCOPED_TRACE(clock);
        const std::vector<std::string> first = order(*game);
        // Sorting a copy shows that each letter occurs exactly once, while first keeps the play
        // order for the checks below.
        std::vector<std::string> sorted = first;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"a", "b", "c", "d"}));
        for (int stage = 0; stage < 4; ++stage) {
            EXPECT_EQ(letterOnTable(), first[static_cast<size_t>(stage)]);
            solveStage();
            // No stage follows the fourth, so its wait is left to the ending's own steps below.
            if (stage < 3) h.step(kStageChange);
        }
        h.step(2.6f);  // the reward has flown, the ending begins
        EXPECT_EQ(game->collectedCount, 4);
        for (int k = 0; k < 4; ++k) {  // each stage's reward in its slot, in play order
            auto* reward = dynamic_cast<Sprite*>(game->cardLayer->getChildByTag(10 + k));
            ASSERT_NE(reward, nullptr) << k;
            EXPECT_EQ(reward->getPosition(), game->cardLayer->getChildByTag(k)->getPosition());
            EXPECT_EQ(reward->getSpriteFrame(), frame(first[static_cast<size_t>(k)] + "_card.png"));
        }
        // The skeleton must exist before it is shown; its visibility is checked only 0.6 s later.
        ASSERT_NE(h.first<SkeletonAnimation>(), nullptr);
        h.step(0.6f);
        EXPECT_TRUE(h.first<SkeletonAnimation>()->isVisible());
        EXPECT_TRUE(played(game->gamePath + "snd_good.mp3"));
        h.step(2.6f);  // the curtain closes, the game starts again behind it
        EXPECT_EQ(game->collectedCount, 0);
        for (int tag = 10; tag < 14; ++tag)
            EXPECT_EQ(game->cardLayer->getChildByTag(tag), nullptr) << tag;
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_NE(game->cardLayer->getChildByTag(slot), nullptr) << "the slots stay";
        h.step(1.0f);
        EXPECT_EQ(h.first<SkeletonAnimation>(), nullptr);
        EXPECT_EQ(game->stageIndex, 0);
        EXPECT_TRUE(game->playEnabled);
        EXPECT_FLOAT_EQ(game->stageLayers[0]->getPositionX(), 0);
        tapCard(aPair().first);
        EXPECT_NE(game->firstIndex, -1) << "the new game plays";
        // Four letters have only 24 orders, so a new game may repeat the last one by chance. One
        // change among the three clock values is enough.
        if (order(*game) != first) orderChanged = true;
    }
    EXPECT_TRUE(orderChanged);
}

TEST_F(CardsPlayTest, GamesInARowKeepTheCachesAtTheLevelOfTheFirst) {
    start();
    auto playGame = [&] {
        for (int stage = 0; stage < 4; ++stage) {
            solveStage();
            h.step(kStageChange);
        }
        // With the last kStageChange this makes 8.6 s after the fourth stage, more than the 2.6 +
        // 0.6 + 2.6 + 1.0 = 6.8 s the previous test allows for the ending, so a new game is on the
        // table when the function returns.
        h.step(4.0f);  // the ending and the curtain
    };
    playGame();
    // The levels are taken after one full game, once the ending too has loaded what it needs. Each
    // later round stops at the same point, so anything a game leaves behind shows as a difference.
    const size_t textures = TextureCache::getInstance()->textureCount();
    const size_t frames = SpriteFrameCache::getInstance()->frameCount();
    const size_t nodes = h.allNodes().size();
    for (int round = 0; round < 3; ++round) {
        playGame();
        EXPECT_EQ(TextureCache::getInstance()->textureCount(), textures) << round;
        EXPECT_EQ(SpriteFrameCache::getInstance()->frameCount(), frames) << round;
        EXPECT_EQ(h.allNodes().size(), nodes) << round;
        // Each comparison adds 1 for a background still in the cache; a finished stage that kept
        // its own would raise the sum above 1.
        int backgrounds = 0;
        for (const char* letter : {"a", "b", "c", "d"})
            backgrounds += TextureCache::getInstance()->getTextureForKey(
                               game->backgroundFile(letter)) != nullptr;
        EXPECT_EQ(backgrounds, 1) << "only the stage on screen keeps its background";
    }
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(game->endingSkeletonFile("png")),
              nullptr);
}
