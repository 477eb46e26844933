#include "Classes/games/GameSameCard.h"

#include <cstdlib>
#include <iterator>
#include <utility>

#include "Classes/BlingBling.h"
#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SkeletonAnimation.h"

using namespace engine;

namespace {
constexpr float kTableBelowTop = 345;
// Narrows only the visible table; the card holder, made from the same frame, keeps its full width.
constexpr float kTableScaleX = 0.87f;
// With kDealColumns the columns stand at -340, -170, 0, 170 and 340 from the holder's middle.
constexpr float kColumnStep = 170;
constexpr float kTopRowBelowTop = 122, kBottomRowBelowTop = 359;  // in the holder
// Columns are dealt from the middle outwards, each top row first.
constexpr float kDealColumns[] = {0, -1, 1, -2, 2};
constexpr float kMismatchView = 0.3f;  // before the two cards start to turn back

// Fisher-Yates on the C generator, which the game reseeds with the time when it starts.
template <class List>
void shuffleBySwapsWithRand(List& list) {
    // rand() % i gives 0 to i - 1, so an entry may also stay where it is; a list of one or none is
    // left alone.
    for (size_t i = std::size(list); i > 1; --i)
        std::swap(list[i - 1], list[static_cast<size_t>(std::rand()) % i]);
}
}  // namespace

Ref<Scene> GameSameCard::createScene() {
    return sceneWith<GameSameCard>();
}

bool GameSameCard::init() {
    return initAndPlay({.itemKind = 3, .itemSlotCount = kStageCount});
}

void GameSameCard::addInfo() {
    auto* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(gamePath + "data_item.plist", gamePath + "data_item.png");
    frames->addSpriteFramesWithFile(gamePath + "data_card.plist", gamePath + "data_card.png");
    // Half a flip, so a whole turn takes 0.4 s. The steps that wait for a turn are computed from
    // this value and follow a change made here.
    flipTime = 0.2f;
    flipEaseRate = 0.3f;
}

void GameSameCard::directPlay() {
    isPlaying = true;
    runAction(after(1.0f, [this] { playEffect(gamePath + "narr_01.mp3", false); }));
    gameBegin();
}

// Also the way back in after the ending: endGame2 calls it directly, so the narration scheduled by
// directPlay is not repeated. initGame has to come first, because makeBg reads the stage index,
// letters and layers it sets.
void GameSameCard::gameBegin() {
    initGame();
    makeBg();
    runAction(stepAfter(0.5f, kEnablePlay));
}

std::string GameSameCard::backgroundFile(const std::string& letter) const {
    return gamePath + "back_" + letter + ".jpg";
}

std::string GameSameCard::endingSkeletonFile(const char* extension) const {
    return gamePath + "ed_1." + extension;
}

// Null after the last stage, when stageIndex equals kStageCount, and also between finishStage and
// makeBg, when the next layer exists but has no table yet. Callers must check.
Node* GameSameCard::holder() const {
    Layer* stage = stageIndex < kStageCount ? stageLayers[stageIndex] : nullptr;
    return stage ? stage->getChildByTag(kHolderTag) : nullptr;
}

void GameSameCard::initGame() {
    playEnabled = false;
    stageIndex = 0;
    pendingIndex = -1;
    for (int i = 0; i < kStageCount; ++i) {
        auto layer = Layer::create();
        // The first layer starts in view; the others wait one window width to the right, the
        // distance finishStage later slides them.
        layer->setPositionX(i == 0 ? 0 : winSize.width);
        addChild(layer);
        stageLayers[i] = layer.get();
        stageLetters[i] = std::string(1, static_cast<char>('a' + i));
    }
    // Only the letters are shuffled. The layers keep their order, and layer i shows the stage
    // named by stageLetters[i].
    shuffleBySwapsWithRand(stageLetters);
}

// --- building a stage ---

void GameSameCard::makeBg() {
    const float wh = winSize.height;
    const std::string& letter = stageLetters[stageIndex];
    Layer* stage = stageLayers[stageIndex];
    matchedPairs = 0;
    // These are positions in cards, so they are reset together with it; a stale pendingIndex would
    // make dropHighlight read past the emptied list.
    pendingIndex = firstIndex = secondIndex = -1;
    releaseCards();

    // The last stage's background goes by name, so that it is also freed when a new game
    // starts after the fourth stage; the sprite still on screen keeps its own texture.
    forgetPicture(shownBackground);
    shownBackground = backgroundFile(letter);
    auto bg = Sprite::create(shownBackground);
    bg->setAnchorPoint({0, 0});
    stage->addChild(bg);

    auto table = Sprite::createWithSpriteFrameName("back_box.png");
    table->setPosition(winSize.width / 2, wh - kTableBelowTop);
    table->setScaleX(kTableScaleX);
    stage->addChild(table);

    // The cards hang on a second sprite of the same frame, left at scale 1 so that the table's
    // horizontal squeeze does not reach them.
    auto cardHolder = Sprite::createWithSpriteFrameName("back_box.png");
    cardHolder->setPosition(winSize.width / 2, wh - kTableBelowTop);
    cardHolder->setOpacity(0);
    stage->addChild(cardHolder, 0, kHolderTag);
    layCards(cardHolder.get(), letter);
}

// Five of the six faces, each twice, in random order.
std::vector<int> GameSameCard::dealDeck() const {
    std::vector<int> faces;
    for (int face = 1; face <= kFaceCount; ++face)
        faces.push_back(face);
    shuffleBySwapsWithRand(faces);
    std::vector<int> deck;
    // If the faces come out as 4, 1, 6, 2, 5, 3, the deck is 4 4 1 1 6 6 2 2 5 5 before its own
    // shuffle, and face 3 sits out.
    for (int i = 0; i < kPairCount; ++i)
        deck.insert(deck.end(), 2, faces[static_cast<size_t>(i)]);
    shuffleBySwapsWithRand(deck);
    return deck;
}

void GameSameCard::layCards(Node* cardHolder, const std::string& letter) {
    const Size size = cardHolder->getContentSize();
    const float rows[] = {size.height - kTopRowBelowTop, size.height - kBottomRowBelowTop};
    const std::vector<int> deck = dealDeck();
    size_t next = 0;
    // The deal order is also the order of cards, which pendingIndex, firstIndex and secondIndex
    // refer to: 0 and 1 are the middle column, 2 and 3 the column to its left.
    for (float column : kDealColumns) {
        for (float y : rows) {
            const int face = deck[next++];
            auto card = Sprite::createWithSpriteFrameName(letter + ".png");
            card->setPosition(size.width / 2 + column * kColumnStep, y);
            // The tag carries the face number for compareCards. Faces run from 1 to 6, so none can
            // be mistaken for kMatchedTag.
            card->setTag(face);
            cardHolder->addChild(card);
            cards.push_back(card);

            auto picture =
                Sprite::createWithSpriteFrameName(letter + "_" + std::to_string(face) + ".png");
            const Size cardSize = card->getContentSize();
            picture->setPosition(cardSize.width / 2, cardSize.height / 2);
            picture->setOpacity(0);
            card->addChild(picture, 0, kFaceTag);
        }
    }
}

void GameSameCard::releaseCards() {
    // Drops only this list's references; cards still attached to a holder live on until their
    // layer goes.
    cards.clear();
}

// --- touches ---

void GameSameCard::onTouchEnded(Touch* touch) {
    touchPoint = convertToNodeSpace(touch->location);
    // The card turned is the one highlighted last. The lifting point is not tested again; a finger
    // that moved off the cards has already cleared pendingIndex.
    if (playEnabled && pendingIndex != -1) callBack(nullptr, kTurnCard);
}

// A touch taken away (the pause panel opening) turns nothing and leaves no card enlarged.
void GameSameCard::onTouchCancelled(Touch* /*touch*/) {
    dropHighlight();
}

void GameSameCard::playGame(int phase) {
    if (!playEnabled) return;
    if (phase == 0) showEffect(touchPoint);
    highlightCardAt(touchPoint);
}

// The first card in deal order under the point that may still be turned is enlarged; the
// turned-up first card and matched cards never are.
void GameSameCard::highlightCardAt(const Vec2& point) {
    Node* cardHolder = holder();
    // The point goes through world coordinates because each bounding box is given in its parent's
    // space: the holder's in the stage layer, the cards' in the holder.
    const Vec2 world = convertToWorldSpace(point);
    if (cardHolder && cardHolder->getBoundingBox().containsPoint(
                          cardHolder->getParent()->convertToNodeSpace(world))) {
        const Vec2 inHolder = cardHolder->convertToNodeSpace(world);
        for (size_t i = 0; i < cards.size(); ++i) {
            Sprite* card = cards[i].get();
            const int index = static_cast<int>(i);
            if (card->getTag() == kMatchedTag || index == firstIndex) continue;
            if (!card->getBoundingBox().containsPoint(inHolder)) continue;
            // A finger resting on the enlarged card changes nothing; moving to another card
            // shrinks the old one first, so at most one is enlarged.
            if (index != pendingIndex) {
                dropHighlight();
                pendingIndex = index;
                card->setScale(kHighlightScale);
            }
            return;
        }
    }
    // Reached when there is no holder, the point is off the table or no turnable card lies under
    // it, so sliding away calls off the turn.
    dropHighlight();
}

void GameSameCard::dropHighlight() {
    if (pendingIndex != -1) cards[static_cast<size_t>(pendingIndex)]->setScale(1.0f);
    pendingIndex = -1;
}

// --- timed steps ---

Ref<FiniteTimeAction> GameSameCard::stepAfter(float delay, int step) {
    return after(delay, [this, step] { callBack(nullptr, step); });
}

void GameSameCard::callBack(Node* /*node*/, int step) {
    switch (step) {
        case kTurnCard:
            turnCard();
            break;
        case kCompareCards:
            compareCards();
            break;
        case kEnablePlay:
            playEnabled = true;
            break;
        case kFinishStage:
            finishStage();
            break;
        default:
            break;
    }
}

Ref<FiniteTimeAction> GameSameCard::squeezeHalf() const {
    return EaseIn::create(ScaleTo::create(flipTime, 0, 1), flipEaseRate);
}

Ref<FiniteTimeAction> GameSameCard::expandHalf() const {
    return EaseOut::create(ScaleTo::create(flipTime, 1, 1), flipEaseRate);
}

// The card narrows to a line, shows its face at the middle of the flip and widens again.
void GameSameCard::turnCard() {
    // Kept in a local because pendingIndex is cleared below, before the card is fetched.
    const int index = pendingIndex;
    const bool second = firstIndex != -1;
    if (second) {
        secondIndex = index;
        // Shuts out a third card until the pair has been compared and, if it differs, turned back.
        playEnabled = false;
    } else {
        firstIndex = index;
    }
    pendingIndex = -1;
    playEffect(gamePath + "snd_card_turn.mp3", false);

    Sprite* card = cards[static_cast<size_t>(index)].get();
    // Undoes the highlight, so that the flip starts from normal size and not from 1.1.
    card->setScale(1.0f);
    card->runAction(Sequence::create(squeezeHalf(), expandHalf()));
    // The face appears after 0.2 s, just when the card has no width, so the change is not seen.
    card->getChildByTag(kFaceTag)->runAction(
        Sequence::create(DelayTime::create(flipTime), FadeIn::create(0)));
    // Waits 0.4 s for the second card's flip. The first card started earlier and has finished by
    // then.
    if (second) runAction(stepAfter(2 * flipTime, kCompareCards));
}

void GameSameCard::compareCards() {
    Sprite* first = cards[static_cast<size_t>(firstIndex)].get();
    Sprite* second = cards[static_cast<size_t>(secondIndex)].get();
    if (first->getTag() == second->getTag())
        matchPair(first, second);
    else
        turnBack(first, second);
    firstIndex = secondIndex = -1;
}

void GameSameCard::matchPair(Sprite* first, Sprite* second) {
    first->setTag(kMatchedTag);
    second->setTag(kMatchedTag);
    ++matchedPairs;
    playEffect("sound/ui_base_4.mp3", false);
    addBurst(first);
    addBurst(second);
    // Play goes on at once after a pair; only the last pair switches it off again, until the next
    // stage is in place.
    playEnabled = true;
    if (matchedPairs != kPairCount) return;

    playEnabled = false;
    playEffect(gamePath + "snd_success.mp3", false);
    addTwinkle();
    runAction(stepAfter(0.5f, kFinishStage));
}

void GameSameCard::turnBack(Sprite* first, Sprite* second) {
    // Timeline from the comparison: both cards stay up for 0.3 s, narrow until 0.5 s, lose their
    // faces there and are wide again at 0.7 s, when play is allowed.
    runAction(after(kMismatchView, [this] { playEffect(gamePath + "snd_card_turn.mp3", false); }));
    for (Sprite* card : {first, second}) {
        card->runAction(Sequence::create(DelayTime::create(kMismatchView), squeezeHalf(),
                                         FadeIn::create(0), expandHalf()));
        card->getChildByTag(kFaceTag)->runAction(Sequence::create(
            DelayTime::create(kMismatchView), DelayTime::create(flipTime), FadeOut::create(0)));
    }
    runAction(stepAfter(kMismatchView + 2 * flipTime, kEnablePlay));
}

// The holder is window-sized and centred, so its coordinates are the stage layer's and the
// card's position places the burst on the card.
void GameSameCard::addBurst(Node* card) {
    addSparkle(*stageLayers[stageIndex], card->getPosition(), {.area = {70, 100}, .lifetime = 0});
}

void GameSameCard::addTwinkle() {
    BlingBling* twinkle =
        addSparkle(*stageLayers[stageIndex], {winSize.width / 2, winSize.height / 2},
                   {.area = {visibleSize.width * 0.8f, visibleSize.height * 0.8f},
                    .style = 1,
                    .twinkleScale = 2.0f,
                    .lifetime = 0});
    twinkle->setOpacity(0);
}

// The reward, then either the ending or the next stage: built off screen 1 s later, sliding
// in 2 s after that while the finished stage slides out to the left.
void GameSameCard::finishStage() {
    // The name is built before stageIndex moves on; stage letter c gives c_card.png.
    const std::string reward = stageLetters[stageIndex] + "_card.png";
    showGetItemPopup(SpriteFrameCache::getInstance()->getSpriteFrameByName(reward), 0);
    ++stageIndex;
    if (stageIndex == kStageCount) {
        runAction(after(2.0f, [this] { endGame(); }));
        return;
    }
    const Vec2 slide{-winSize.width, 0};
    // makeBg runs after stageIndex was raised, so it fills this waiting layer. Play returns after
    // 1 + 2 + 1 = 4 s, when the slide is over.
    stageLayers[stageIndex]->runAction(Sequence::create(
        DelayTime::create(1.0f), CallFunc::create([this] { makeBg(); }), DelayTime::create(2.0f),
        MoveBy::create(1.0f, slide), CallFunc::create([this] { callBack(nullptr, kEnablePlay); })));
    // The 3 s wait equals the new layer's 1 + 2 s, so both layers move side by side.
    stageLayers[stageIndex - 1]->runAction(Sequence::create(
        DelayTime::create(3.0f), MoveBy::create(1.0f, slide), forgetStageLayer(stageIndex - 1)));
}

// Removes a finished stage's layer and forgets it, unless a new game has put its own layer in
// that place meanwhile.
Ref<FiniteTimeAction> GameSameCard::forgetStageLayer(int index) {
    // Taken when the action is built, not when it runs, so the later comparison can tell this
    // layer from a new game's.
    Layer* layer = stageLayers[index];
    return Sequence::create(CallFunc::create([this, index, layer] {
                                if (stageLayers[index] == layer) stageLayers[index] = nullptr;
                            }),
                            RemoveSelf::create());
}

// --- the ending and the restart ---

void GameSameCard::endGame() {
    auto dim = LayerColor::create({0, 0, 0, 0}, winSize.width, winSize.height);
    dim->runAction(
        Sequence::create(FadeTo::create(0.5f, 180), DelayTime::create(3.0f), RemoveSelf::create()));
    addChild(dim, 10);

    auto ending = successAnimation(endingSkeletonFile("json"), endingSkeletonFile("atlas"),
                                   {winSize.width / 2, winSize.height / 2});
    addChild(ending, 11);

    // Falls due at 3.5 s, as does gameBegin: endGame2 comes at 3 s and its curtain takes 0.5 s to
    // close. Either may run first, which is why forgetStageLayer compares pointers.
    stageLayers[kStageCount - 1]->runAction(
        Sequence::create(DelayTime::create(3.5f), forgetStageLayer(kStageCount - 1)));
    runAction(after(3.0f, [this] { endGame2(); }));
}

void GameSameCard::endGame2() {
    releaseCards();
    collectedCount = 0;
    for (int i = 0; i < kStageCount; ++i)
        cardLayer->removeChildByTag(kFirstRewardTag + i);
    // The ending is made again next time: its atlas page need not wait in the cache.
    TextureCache::getInstance()->removeTextureForKey(endingSkeletonFile("png"));

    auto curtain = LayerColor::create({0, 0, 0, 0}, winSize.width, winSize.height);
    // The new game is built while the curtain is fully black, and the 0.5 s of fading out matches
    // the 0.5 s before gameBegin allows play.
    curtain->runAction(Sequence::create(FadeIn::create(0.5f),
                                        CallFunc::create([this] { gameBegin(); }),
                                        FadeOut::create(0.5f), RemoveSelf::create()));
    addChild(curtain, 100);
}
