#include "Classes/games/GameWrongPic.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "Classes/FrameAnimation.h"
#include "common/SpotLayout.h"
#include "engine/actions/Actions.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SkeletonAnimation.h"

using namespace engine;

namespace {
constexpr int kShadeZ = 100;
constexpr int kCelebrationZ = 10;
constexpr int kBarShadeZ = 5;
constexpr int kCounterZ = 4;
constexpr int kMissMarkZ = 3;
constexpr int kBarZ = 1;
constexpr float kBarShadeHeight = spot::kBarHeight;
constexpr uint8_t kShadeOpacity = 180;
constexpr float kFlameTravel = spot::kFlameTravel, kFlameStart = spot::kFlameEnd;

Ref<Action> framesForever(const char* first, const char* second, float perFrame) {
    return RepeatForever::create(Animate::create(FrameAnimation::of({first, second}, perFrame, 1)));
}

// A full cycle takes twice the given seconds. A factor below 1 shrinks instead of growing, as for
// the flame with 0.98 in height.
Ref<Action> pulseForever(float seconds, float bigX, float bigY) {
    return RepeatForever::create(
        Sequence::create(ScaleTo::create(seconds, bigX, bigY), ScaleTo::create(seconds, 1.0f)));
}
}  // namespace

Ref<Scene> GameWrongPic::createScene() {
    return sceneWith<GameWrongPic>();
}

bool GameWrongPic::init() {
    return initAndPlay({.itemKind = 1, .swallowTouches = false});
}

void GameWrongPic::addInfo() {
    pictureIndex = 0;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(gamePath + "game_wrongpic_img.plist",
                                                             gamePath + "game_wrongpic_img.png");
    AnimationCache::getInstance()->addAnimation(
        FrameAnimation::of({"wrong_b_5.png", "wrong_b_6.png"}, 0.2f, 3), "explosion");

    pictureNumbers.clear();
    for (int n = 1; n <= kPairCount; ++n)
        pictureNumbers.push_back(n);
    shuffleWithRand(pictureNumbers);

    auto mark = Sprite::createWithSpriteFrameName("wrong_c_2.png");
    mark->setOpacity(0);
    addChild(mark, kMissMarkZ);
    missMark = mark.get();
}

void GameWrongPic::directPlay() {
    isPlaying = true;
    runAction(after(1.0f, [this] { playEffect(gamePath + "narr_01.mp3", false); }));
    runAction(after(3.0f, [this] { playEffect(gamePath + "snd_tollin_smile.mp3", false); }));
    gameBegin();
    // An interval of 0 means every frame. This one clock serves all rounds and idles between them,
    // while remainingTime is 0.
    schedule([this](float dt) { gameSchedule(dt); }, 0, "gameSchedule");
}

std::string GameWrongPic::pictureFile(int number, int side) const {
    char name[64];
    std::snprintf(name, sizeof name, "%d-%d.jpg", number, side);
    return gamePath + name;
}

std::string GameWrongPic::dataFile(int number) const {
    return gamePath + "data_" + std::to_string(number) + ".json";
}

void GameWrongPic::gameBegin() {
    // The last pair goes by name, not by the index before this one, so that it is also freed
    // when the list wraps round to its start.
    for (const std::string& file : shownPictures_)
        TextureCache::getInstance()->removeTextureForKey(file);
    // Taps stay off until makeBottomBg has read the new pair's list.
    playEnabled = false;
    differences.clear();
    makeBg();
}

void GameWrongPic::makeBg() {
    auto layer = Layer::create();
    addChild(layer);
    // The previous layer is not removed here: it is still running the sequence from
    // restartWrongPic and leaves by itself a second later.
    pictureLayer = layer.get();

    const int number = currentNumber();
    shownPictures_ = {pictureFile(number, 1), pictureFile(number, 2)};
    auto left = Sprite::create(shownPictures_[0]);
    auto right = Sprite::create(shownPictures_[1]);
    left->setAnchorPoint({0, 0});
    right->setAnchorPoint({0, 0});
    left->setPosition(0, 0);
    right->setPosition(512, 0);
    pictureLayer->addChild(left);
    pictureLayer->addChild(right);
    leftPicture = left.get();
    rightPicture = right.get();

    // The pair at index 0 stands in place at once and gets its bar in the same call. The list
    // wraps, so this path is taken again when index 0 comes round.
    if (pictureIndex == 0) {
        makeBottomBg();
        return;
    }
    const float leftWidth = left->getContentSize().width;
    const float rightWidth = right->getContentSize().width;
    // Each picture starts one width outside its place and moves back by that width: if both are
    // 512 wide, the left one goes from -512 to 0 and the right one from 1024 to 512.
    left->setPositionX(-leftWidth);
    right->setPositionX(rightWidth + 512);
    left->runAction(EaseBounceOut::create(MoveBy::create(1.0f, {leftWidth, 0})));
    right->runAction(EaseBounceOut::create(MoveBy::create(1.0f, {-rightWidth, 0})));
    // The delay equals the length of the slide, so the fuse and the taps start only when the
    // pictures are in place.
    runAction(after(1.0f, [this] { makeBottomBg(); }));
}

void GameWrongPic::makeBottomBg() {
    remainingTime = kFuseSeconds;
    // The old bar takes its fuse, bomb, flame and counter with it. The pointers to them are all
    // set anew before this call ends, so the clock never meets a removed node.
    if (bottomBar) bottomBar->removeFromParent();
    auto bar = Sprite::createWithSpriteFrameName("wrong_a.png");
    bar->setAnchorPoint({0, 0});
    bar->setPosition(0, 0);
    addChild(bar, kBarZ);
    bottomBar = bar.get();

    auto frame = Sprite::createWithSpriteFrameName("wrong_b_1.png");
    frame->setPosition(636, visibleSize.height - 571);
    bottomBar->addChild(frame);
    fuseFrame = frame.get();

    auto fuse = ProgressTimer::create(Sprite::createWithSpriteFrameName("wrong_b_2.png"));
    fuse->setType(ProgressTimer::Type::Bar);
    // With the midpoint at the left and change along x only, the fuse shortens from its right end,
    // in step with the flame.
    fuse->setMidpoint({0, 0});
    fuse->setBarChangeRate({1, 0});
    const Size frameSize = fuseFrame->getContentSize();
    fuse->setPosition(frameSize.width / 2, frameSize.height / 2);
    fuse->setPercentage(100);
    fuseFrame->addChild(fuse);
    timerBar = fuse.get();

    // The order counts: bomb and flame are placed on fuseFrame, the counter shows the size of the
    // list just read, and taps are allowed last.
    addBomb();
    addFlame();
    readDifferences();
    addCounter();
    playEnabled = true;
}

void GameWrongPic::addBomb() {
    auto sprite = Sprite::createWithSpriteFrameName("wrong_b_3.png");
    sprite->setPosition(0, 45);
    sprite->runAction(framesForever("wrong_b_3.png", "wrong_b_4.png", 0.4f));
    Ref<Action> pulse = pulseForever(0.4f, 1.02f, 1.02f);
    pulse->setTag(kPulseTag);
    sprite->runAction(pulse);
    sprite->setTag(kNotWarnedTag);
    fuseFrame->addChild(sprite);
    bomb = sprite.get();
    bombWarned = false;
}

void GameWrongPic::addFlame() {
    auto sprite = Sprite::createWithSpriteFrameName("wrong_b_7.png");
    // Anchored at its foot, the flame flickers in height without its base moving.
    sprite->setAnchorPoint({0.5f, 0});
    sprite->setPosition(fuseFrame->getContentSize().width, -7);
    sprite->runAction(framesForever("wrong_b_7.png", "wrong_b_8.png", 0.4f));
    sprite->runAction(pulseForever(0.2f, 1.0f, 0.98f));
    fuseFrame->addChild(sprite);
    flame = sprite.get();
}

void GameWrongPic::readDifferences() {
    // The list is built with the picture's height, so the pictures have to be up before this runs.
    // If the data file does not exist, listFromJson receives an empty text.
    const float height = leftPicture ? leftPicture->getContentSize().height : 0;
    const std::string file = dataFile(currentNumber());
    std::string json;
    if (FileUtils::getInstance()->isFileExist(file))
        json = FileUtils::getInstance()->getStringFromFile(file);
    differences = ItemData::listFromJson(json, height);
}

void GameWrongPic::addCounter() {
    // The label shows how many are still to be found; findDifference rewrites it after each hit.
    auto label = Label::createWithTTF(std::to_string(differences.size()), "myfont.ttf", 80, {},
                                      TextHAlign::Center);
    label->setTextColor({232, 63, 130, 255});
    label->enableOutline({255, 255, 255, 255}, 5);
    label->setPosition(224, 58);
    bottomBar->addChild(label, kCounterZ);
    counter = label.get();
}

// --- the fuse ---

void GameWrongPic::gameSchedule(float dt) {
    if (isPaused || inCutScene || remainingTime <= 0) return;
    remainingTime = std::max(remainingTime - dt, 0.0f);
    const float left = remainingTime / kFuseSeconds;
    timerBar->setPercentage(left * 100);
    flame->setPositionX(left * kFlameTravel + kFlameStart);
    if (!bombWarned && remainingTime <= kWarningSeconds) warn();
    if (remainingTime == 0) explode();
}

void GameWrongPic::warn() {
    playEffect(gamePath + "snd_time.mp3", false);
    bombWarned = true;
    bomb->setTag(0);
    bomb->stopActionByTag(kPulseTag);
    bomb->runAction(pulseForever(0.2f, 1.1f, 1.1f));
}

void GameWrongPic::explode() {
    flame->stopAllActions();
    // The flame is hidden, not removed, because endGame shows it again with another frame.
    flame->setVisible(false);
    bomb->stopAllActions();
    bomb->setScale(1);
    // endGame hangs on the end of this animation, 1.2 s from now. The next pair comes only after 1
    // s here plus 2 s in restartWrongPic, so the bomb and flame it changes still exist.
    Ref<Animation> explosion = AnimationCache::getInstance()->getAnimation("explosion");
    if (explosion)
        bomb->runAction(
            Sequence::create(Animate::create(explosion), CallFunc::create([this] { endGame(); })));
    playEffect(gamePath + "snd_bomb.mp3", false);
    runAction(after(0.5f, [this] { playEffect(gamePath + "snd_tollin_bomb.mp3", false); }));
    playEnabled = false;
    runAction(after(1.0f, [this] { restartWrongPic(false); }));
}

void GameWrongPic::endGame() {
    flame->setVisible(true);
    flame->setSpriteFrame("wrong_b_9.png");
    bomb->setVisible(false);
    // The two moves cancel out, so five shakes of 0.1 s end where they began.
    auto shake = Sequence::create(MoveBy::create(0.05f, {0, -1}), MoveBy::create(0.05f, {0, 1}));
    flame->runAction(Repeat::create(shake, 5));
}

// --- touches ---

bool GameWrongPic::onTouchBegan(Touch* touch) {
    if (!acceptsFirstFinger(touch) || !playEnabled) return false;

    const Vec2 at = convertToNodeSpace(touch->location);
    showEffect(at);
    const Vec2 inLeft = leftPicture->convertToNodeSpace(touch->location);
    const Vec2 inRight = rightPicture->convertToNodeSpace(touch->location);
    for (size_t i = 0; i < differences.size(); ++i) {
        if (differences[i]->isHitBy(inLeft) || differences[i]->isHitBy(inRight)) {
            findDifference(i, differences[i]->isHitBy(inLeft) ? inLeft : inRight);
            return true;
        }
    }
    if (touch->location.y >= kBottomStrip) showMiss(at);
    return true;
}

// The tap's place in the picture it hit sparkles in both pictures, whichever was tapped.
void GameWrongPic::findDifference(size_t index, const Vec2& inPicture) {
    playEffect("sound/ui_base_4.mp3", false);
    sparkleOn(leftPicture, inPicture);
    sparkleOn(rightPicture, inPicture);
    markOn(leftPicture, *differences[index]);
    markOn(rightPicture, *differences[index]);
    differences.erase(differences.begin() + static_cast<ptrdiff_t>(index));
    counter->setString(std::to_string(differences.size()));
    if (!differences.empty()) return;

    playEnabled = false;
    flame->stopAllActions();
    bomb->stopAllActions();
    bomb->setScale(1);
    remainingTime = 0;
    runAction(after(1.0f, [this] { restartWrongPic(true); }));
}

void GameWrongPic::sparkleOn(Sprite* picture, const Vec2& inPicture) {
    Vec2 at = pictureLayer->convertToNodeSpace(picture->convertToWorldSpace(inPicture));
    addSparkle(*pictureLayer, at, {.area = {70, 70}});
}

void GameWrongPic::markOn(Sprite* picture, const ItemData& difference) {
    auto mark = Sprite::createWithSpriteFrameName("wrong_c_1.png");
    // The mark is a child of the picture, so its position is in the picture's own coordinates and
    // it goes when the picture goes.
    mark->setPosition(difference.x, difference.y);
    picture->addChild(mark);
}

void GameWrongPic::showMiss(const Vec2& at) {
    playEffect("sound/game_base_6.mp3", false);
    missMark->setPosition(at);
    // A quick second miss reuses the mark; without the stop, the fade of the first would hide it
    // too early. It appears at once, stays 1 s and fades in 0.2 s.
    missMark->stopAllActions();
    missMark->runAction(
        Sequence::create(FadeIn::create(0), DelayTime::create(1.0f), FadeOut::create(0.2f)));
}

// --- the end of a pair ---

void GameWrongPic::restartWrongPic(bool allFound) {
    float wait = 2.0f;
    if (allFound) {
        celebrate();
        // Four seconds cover the celebration: the skeleton is gone after 3.5 s and the shades
        // after 0.5 + 3 + 0.5 = 4 s.
        wait = 4.0f;
    } else {
        runAction(after(2.0f, [this] { playEffect(gamePath + "snd_replay.mp3", false); }));
    }
    // The index moves before the calls below because preloading and gameBegin both go through
    // currentNumber. After 29 of 30 pairs it wraps to 0.
    pictureIndex = (pictureIndex + 1) % static_cast<int>(pictureNumbers.size());
    preloadPictures(currentNumber(), wait);
    // This runs on the outgoing layer. gameBegin points pictureLayer at a new one midway, but the
    // sequence stays with the old layer, which remains for another second while the new pictures
    // slide in and then removes itself.
    pictureLayer->runAction(Sequence::create(
        DelayTime::create(wait), CallFunc::create([this] { gameBegin(); }),
        CallFunc::create([this] { playEffect(gamePath + "snd_layer.mp3", false); }),
        DelayTime::create(1.0f), RemoveSelf::create()));
}

// Decoding both pictures in the frame that builds the pair would make that frame long: they
// are read into the texture cache during the wait instead, one at a time.
void GameWrongPic::preloadPictures(int number, float wait) {
    for (int side = 1; side <= 2; ++side) {
        const std::string file = pictureFile(number, side);
        // Thirds of the wait put both reads before gameBegin: at about 1.33 and 2.67 s of 4, or
        // 0.67 and 1.33 s of 2.
        runAction(after(wait * side / 3, [file] { TextureCache::getInstance()->addImage(file); }));
    }
}

void GameWrongPic::celebrate() {
    pictureLayer->addChild(fadingShade(visibleSize.width, visibleSize.height), kShadeZ);

    addChild(successAnimation(gamePath + "ed_1.json", gamePath + "ed_1.atlas",
                              {visibleSize.width / 2, visibleSize.height / 2}),
             kCelebrationZ);

    Ref<Node> barShade = fadingShade(visibleSize.width, kBarShadeHeight);
    barShade->setIgnoreAnchorPointForPosition(false);
    barShade->setAnchorPoint({0.5f, 0});
    barShade->setPosition(visibleSize.width / 2, 0);
    bottomBar->addChild(barShade, kBarShadeZ);
}

// A black layer that darkens what lies below for three seconds, then goes.
Ref<Node> GameWrongPic::fadingShade(float width, float height) {
    // The colour starts fully transparent, so the fade has something to rise from; it stops at 180
    // of 255, about 71 percent, and the scene stays visible below.
    auto shade = LayerColor::create(Color4B{0, 0, 0, 0}, width, height);
    shade->runAction(Sequence::create(FadeTo::create(0.5f, kShadeOpacity), DelayTime::create(3.0f),
                                      FadeOut::create(0.5f), RemoveSelf::create()));
    return shade;
}
