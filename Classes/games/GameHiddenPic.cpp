/*
 * Runs the picture search as a loop: addInfo shuffles the pictures and loads their lists,
 * gameBegin builds the one at orderIndex, onTouchBegan passes hits to findItem, and the last hit
 * leads through restartHiddenPic back to gameBegin. itemsLeft and itemIcons run in parallel, so a
 * find removes the same index from both. playEnabled shuts touches out from the last find until
 * the next picture is playable. Each picture has a layer of its own, which lets the old one stay
 * beneath while its successor drops in.
 */
#include "Classes/games/GameHiddenPic.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SkeletonAnimation.h"

using namespace engine;

namespace {

// The format must take a string and then an int. A result longer than 255 characters is cut off,
// not overrun.
std::string formatted(const char* format, const std::string& prefix, int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, prefix.c_str(), number);
    return buffer;
}

// The icon of thing k (from 1, in data order) of a picture.
std::string iconFrame(int picture, int k) {
    return "hidden_" + std::to_string(picture) + "_" + std::to_string(k) + ".png";
}

}  // namespace

Ref<Scene> GameHiddenPic::createScene() {
    return sceneWith<GameHiddenPic>();
}

bool GameHiddenPic::init() {
    return initAndPlay({.itemKind = 0, .swallowTouches = false});
}

std::string GameHiddenPic::pictureFile(int picture) const {
    return formatted("%shidden_%d_bg.jpg", gamePath, picture);
}

std::string GameHiddenPic::dataFile(int picture) const {
    return formatted("%sdata_%d.json", gamePath, picture);
}

// Must run before gameBegin: currentPicture() indexes pictureOrder without a check, and the
// skipping of empty pictures relies on the loaded lists.
void GameHiddenPic::addInfo() {
    screenSize = Director::getInstance()->getVisibleSize();
    orderIndex = 0;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(gamePath + "data_item.plist",
                                                             gamePath + "data_item.png");
    pictureOrder.clear();
    for (int n = 0; n < kPictureCount; ++n)
        pictureOrder.push_back(n);
    shuffleWithRand(pictureOrder);
    readItemLists();
}

void GameHiddenPic::readItemLists() {
    FileUtils* files = FileUtils::getInstance();
    for (int n = 0; n < kPictureCount; ++n) {
        const std::string file = dataFile(n);
        // An absent file leaves this word standing for the log and its list empty, so the picture
        // is passed over later.
        std::string problem = "missing";
        itemLists[n].clear();
        if (files->isFileExist(file))
            itemLists[n] = ItemDataH::readList(files->getStringFromFile(file), problem);
        if (!problem.empty()) engine::log("GameHiddenPic: %s: %s", file.c_str(), problem.c_str());
    }
}

void GameHiddenPic::directPlay() {
    isPlaying = true;
    runAction(after(1.0f, [this] { playEffect(gamePath + "narr_01.mp3", false); }));
    gameBegin();
}

void GameHiddenPic::gameBegin() {
    // The last picture goes by the name it was shown under, so it is also freed when the order
    // wraps round from its end to its start.
    forgetPicture(shownPicture);
    itemIcons.clear();
    skipPicturesWithoutItems();
    makeBg();
}

// A picture without things could never be finished and would keep the child on it for ever.
void GameHiddenPic::skipPicturesWithoutItems() {
    // The count ends the loop when all 25 lists are empty; orderIndex has then gone full circle
    // and is back where it started.
    for (int tried = 0; tried < kPictureCount && itemLists[currentPicture()].empty(); ++tried) {
        engine::log("GameHiddenPic: %s has nothing to find, showing the next picture",
                    dataFile(currentPicture()).c_str());
        orderIndex = (orderIndex + 1) % kPictureCount;
    }
}

void GameHiddenPic::makeBg() {
    const int picture = currentPicture();
    // The start of the order appears at once, as does the first picture shown when the ones
    // before it had nothing to find; every other one drops in.
    const bool first = orderIndex == 0 || picturesBuilt == 0;
    ++picturesBuilt;
    auto layer = Layer::create();
    addChild(layer);
    pictureLayer = layer.get();
    if (!first) {
        // The layer starts one screen height up and MoveBy brings it down by the same amount, so
        // it comes to rest at 0.
        layer->setPositionY(screenSize.height);
        layer->runAction(
            EaseBounceOut::create(MoveBy::create(kDropSeconds, {0, -screenSize.height})));
    }

    shownPicture = pictureFile(picture);
    auto sprite = Sprite::create(shownPicture);
    sprite->setAnchorPoint({0, 0});
    layer->addChild(sprite);
    pictureSprite = sprite.get();

    layer->addChild(LayerColor::create(Color4B{114, 69, 69, 255}, screenSize.width, kBarHeight));

    // One invisible mark serves the whole picture; showMiss moves it and fades it in and out. Its
    // z order keeps it above the icons and check marks.
    auto miss = Sprite::createWithSpriteFrameName("hidden_c_2.png");
    miss->setOpacity(0);
    layer->addChild(miss, kMissMarkZ);
    missMark = miss.get();

    // A working copy: finds erase from it, while itemLists stays complete for when the order comes
    // round again.
    itemsLeft = itemLists[picture];
    addIcons(picture);

    if (first)
        playEnabled = true;
    else
        runAction(after(kPlayDelay, [this] { setPlayEnable(true); }));
}

// The icons spread evenly along the bar: equal gaps before, between and after them.
void GameHiddenPic::addIcons(int picture) {
    float widths = 0;
    for (size_t k = 1; k <= itemsLeft.size(); ++k) {
        auto icon = Sprite::createWithSpriteFrameName(iconFrame(picture, static_cast<int>(k)));
        icon->setAnchorPoint({0, 0.5f});
        icon->setPositionY(kIconY);
        pictureLayer->addChild(icon);
        itemIcons.push_back(icon);
        widths += icon->getContentSize().width;
    }
    // For example, three icons 100 wide on a screen 1000 wide leave 700 for four gaps of 175. With
    // the anchor at their left edge they stand at 175, 450 and 725, and the last ends 175 before
    // the right edge.
    const float gap = (screenSize.width - widths) / static_cast<float>(itemIcons.size() + 1);
    float x = gap;
    for (const Ref<Sprite>& icon : itemIcons) {
        icon->setPositionX(x);
        x += icon->getContentSize().width + gap;
    }
}

void GameHiddenPic::setPlayEnable(bool enabled) {
    playEnabled = enabled;
}

bool GameHiddenPic::onTouchBegan(Touch* touch) {
    if (!acceptsFirstFinger(touch) || !playEnabled) return false;
    // Things are compared in this node's coordinates, which line up with the picture layer's only
    // once that has finished dropping.
    const Vec2 at = convertToNodeSpace(touch->location);
    showEffect(at);
    for (size_t i = 0; i < itemsLeft.size(); ++i) {
        // Where two things overlap, the earlier one in the list is found. Returning at once also
        // matters because findItem erases from the vector being walked.
        if (itemsLeft[i].isHitBy(at)) {
            findItem(i);
            return true;
        }
    }
    if (at.y >= kBarHeight) showMiss(at);
    return true;
}

void GameHiddenPic::findItem(size_t index) {
    const ItemDataH item = itemsLeft[index];
    const Vec2 centre{item.x, item.y};
    playEffect("sound/ui_base_4.mp3", false);
    addSparkle(*pictureLayer, centre, {.area = {70, 70}});
    auto mark = Sprite::createWithSpriteFrameName("hidden_c_1.png");
    mark->setPosition(centre);
    pictureLayer->addChild(mark);
    itemsLeft.erase(itemsLeft.begin() + static_cast<ptrdiff_t>(index));

    if (index < itemIcons.size()) {
        Sprite* icon = itemIcons[index].get();
        auto iconMark = Sprite::createWithSpriteFrameName("hidden_c_1.png");
        // The icon is anchored at its left edge, so half its width is added to centre the mark: x
        // 175 and width 100 give 225.
        iconMark->setPosition(icon->getPositionX() + icon->getContentSize().width / 2,
                              icon->getPositionY());
        iconMark->setOpacity(0);
        iconMark->runAction(FadeIn::create(0.5f));
        pictureLayer->addChild(iconMark);
        // Only the list lets go of the icon; it stays on the bar as the layer's child, under its
        // check mark. Erasing it keeps the later icons paired with itemsLeft.
        itemIcons.erase(itemIcons.begin() + static_cast<ptrdiff_t>(index));
    }

    if (itemsLeft.empty()) {
        // Closed before the half-second wait, so no further touch is taken while the ending is
        // pending.
        playEnabled = false;
        runAction(after(0.5f, [this] { restartHiddenPic(); }));
    }
}

void GameHiddenPic::showMiss(const Vec2& at) {
    playEffect("sound/game_base_6.mp3", false);
    missMark->setPosition(at);
    // Without this, the fade-out of a miss less than 1.2 s old would hide the mark at its new
    // place too early.
    missMark->stopAllActions();
    missMark->runAction(
        Sequence::create(FadeIn::create(0), DelayTime::create(1.0f), FadeOut::create(0.2f)));
}

void GameHiddenPic::restartHiddenPic() {
    auto curtain = LayerColor::create(Color4B{0, 0, 0, 255}, screenSize.width, screenSize.height);
    curtain->setOpacity(0);
    // The steps add up to 4 s, so the curtain is clear again just as the sequence below calls
    // gameBegin.
    curtain->runAction(Sequence::create(FadeTo::create(0.5f, 180), DelayTime::create(3.0f),
                                        FadeOut::create(0.5f)));
    pictureLayer->addChild(curtain, kCurtainZ);

    auto ending = successAnimation(gamePath + "ed_2.json", gamePath + "ed_2.atlas",
                                   {screenSize.width / 2, screenSize.height / 2});
    pictureLayer->addChild(ending, kEndingZ);

    // The order advances here and not in gameBegin, which builds whatever orderIndex points to;
    // this also lets the next picture be loaded early.
    orderIndex = (orderIndex + 1) % kPictureCount;
    // Decoding the next picture now, under the ending, keeps the frame that builds it short,
    // so its drop starts smoothly.
    skipPicturesWithoutItems();
    TextureCache::getInstance()->addImage(pictureFile(currentPicture()));
    // This sequence belongs to the old layer. gameBegin points pictureLayer at the new one, yet
    // RemoveSelf still removes the old, 1 s later, when the new layer's 1 s drop has covered it.
    pictureLayer->runAction(Sequence::create(
        DelayTime::create(4.0f), CallFunc::create([this] { gameBegin(); }),
        CallFunc::create([this] { playEffect(gamePath + "snd_layer.mp3", false); }),
        DelayTime::create(1.0f), RemoveSelf::create()));
}
