#include "Classes/games/GameSticker.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"

using namespace engine;

namespace {
constexpr int kStickerZ = 1, kPlacedCharacterZ = 2, kCharacterZ = 3, kFlyingStickerZ = 4;
constexpr float kHoverPulseSeconds = 0.2f, kHoverScale = 1.1f;

// A left-to-right wave over the waiting stickers: the one numbered `wave` bumps 3 + 0.1 x wave
// seconds in, and every sticker bumps again 5.2 s later.
Ref<Action> pulse(int wave) {
    // The two delays use the offset with opposite signs, so it cancels out of the period: wave 4
    // waits 3.4 s, bumps for 0.2 s and waits 1.6 s. With a fixed second delay the stickers would
    // drift further apart on each repeat.
    const float offset = 0.1f * static_cast<float>(wave);
    return RepeatForever::create(
        Sequence::create(DelayTime::create(3.0f + offset), ScaleTo::create(0.1f, 1.1f),
                         ScaleTo::create(0.1f, 1.0f), DelayTime::create(2.0f - offset)));
}

// The path comes first, then one or two characters; a format with a single %c simply ignores b. A
// result longer than 255 characters is cut off.
std::string named(const char* format, const std::string& path, char a, char b = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, path.c_str(), a, b);
    return buffer;
}

// The sheet letter goes first: sheet 'a' and sticker 'b' turn "%c_sticker_%c.png" into
// a_sticker_b.png, which must be a frame name of the loaded plist.
std::string frameName(const char* format, char sheet, char sticker) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, sheet, sticker);
    return buffer;
}
}  // namespace

Ref<Scene> GameSticker::createScene() {
    return sceneWith<GameSticker>();
}

bool GameSticker::init() {
    return initAndPlay({.itemKind = 0});
}

void GameSticker::addInfo() {
    sheetIndex = 0;
    sheets = StickerInfo::createAll(winSize.height);
    shuffleWithRand(sheets);
}

void GameSticker::directPlay() {
    isPlaying = true;
    runAction(after(1.0f, [this] { playEffect(gamePath + "narr_01.mp3", false); }));
    gameBegin();
}

void GameSticker::gameBegin() {
    initGame();
    makeBg();
}

// --- asset names ---

std::string GameSticker::sheetPlist(int index) const {
    return named("%sitem/data_item_%c.plist", gamePath, sheet(index).sheetLetter);
}

std::string GameSticker::sheetTexture(int index) const {
    return named("%sitem/data_item_%c.png", gamePath, sheet(index).sheetLetter);
}

std::string GameSticker::sceneFile(int index) const {
    return named("%sbg/%c_back.jpg", gamePath, sheet(index).sheetLetter);
}

std::string GameSticker::barFile(int index) const {
    return named("%sbottom/%c_a.jpg", gamePath, sheet(index).sheetLetter);
}

std::string GameSticker::skeletonBase(int index, int j) const {
    // j must be below info.count. Callers add the ending themselves: .json and .atlas to build the
    // skeleton, .png for its texture.
    const StickerInfo& info = sheet(index);
    return named("%sspine/%c_%c", gamePath, info.sheetLetter, info.stickerLetters[j]);
}

// --- building a sheet ---

Ref<Sprite> GameSticker::addScene(int index, float x) {
    // makeBg looks up stickers and shadows by frame name, so the frames must be in the cache
    // before it runs.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheetPlist(index),
                                                             sheetTexture(index));
    auto scene = Sprite::create(sceneFile(index));
    // With the anchor in the lower left corner, x is the scene's left edge: 0 for the first sheet,
    // the window width for one waiting to slide in.
    scene->setAnchorPoint({0, 0});
    scene->setPosition(x, 0);
    addChild(scene);
    // From here on background means the new scene. The previous one remains a child of the game
    // layer until its own action removes it.
    background = scene.get();
    return scene;
}

void GameSticker::initGame() {
    addScene(sheetIndex, 0);
    playEnabled = true;
}

void GameSticker::makeBg() {
    // This lets go only of the lists' own references; the previous sheet's nodes stay with their
    // scene while it slides out.
    barStickers.clear();
    shadows.clear();
    characters.clear();
    placed = 0;
    dragged = -1;
    hovering = false;

    auto bar = Sprite::create(barFile(sheetIndex));
    bar->setAnchorPoint({0, 0});
    background->addChild(bar, 0, kBarTag);

    const StickerInfo& info = currentSheet();
    // Touch handling reads the positions and all three lists with the same j, so each pass has to
    // append exactly one entry to each list.
    for (int j = 0; j < info.count; ++j) {
        const char sticker = info.stickerLetters[j];
        auto onBar = Sprite::createWithSpriteFrameName(
            frameName("%c_sticker_%c.png", info.sheetLetter, sticker));
        onBar->setPosition(info.barPositions[j]);
        background->addChild(onBar, kStickerZ, 0);
        onBar->runAction(pulse(j));
        barStickers.push_back(onBar);

        auto shadow = Sprite::createWithSpriteFrameName(
            frameName("%c_shadow_%c.png", info.sheetLetter, sticker));
        shadow->setPosition(info.targetPositions[j]);
        background->addChild(shadow);
        shadows.push_back(shadow);

        const std::string base = skeletonBase(sheetIndex, j);
        auto character =
            SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1.0f);
        // The character stays hidden until pickUp shows it in place of the bar sticker.
        character->setVisible(false);
        background->addChild(character, kCharacterZ);
        characters.push_back(character);
    }
}

// --- touches ---

void GameSticker::playGame(int phase) {
    // A touch that begins while play is disabled never sets dragged, so its later phases do
    // nothing even if play is enabled in the meantime.
    if (!playEnabled) return;
    if (phase == 0) {
        showEffect(touchPoint);
        pickUp();
    } else if (dragged >= 0) {
        if (phase == 1) drag();
        if (phase == 2) drop();
    }
}

// A finger taken away (the pause panel opening under it) placed nothing: whatever it held goes
// back to the bar, even over its own shadow, and can be placed after the pause.
void GameSticker::onTouchCancelled(Touch* touch) {
    if (!playEnabled || dragged < 0) return;
    touchPoint = convertToNodeSpace(touch->location);
    hovering = false;
    flyBack();
}

Vec2 GameSticker::inScene(const Vec2& layerPoint) const {
    // Going through world coordinates keeps the result right when the scene is not at the layer's
    // origin. Positions and bounding boxes of the scene's children are in this same space.
    return background->convertToNodeSpace(convertToWorldSpace(layerPoint));
}

void GameSticker::pickUp() {
    if (touchPoint.y > kBarTop) return;
    const Vec2 at = inScene(touchPoint);
    for (size_t j = 0; j < barStickers.size(); ++j) {
        Sprite* sticker = barStickers[j].get();
        // A placed sticker is only hidden and its box still covers its spot on the bar, so the tag
        // has to rule it out. Where boxes overlap the lowest index wins, because the loop returns
        // at the first hit.
        if (sticker->getTag() == kPlacedTag || !sticker->getBoundingBox().containsPoint(at))
            continue;
        dragged = static_cast<int>(j);
        sticker->setVisible(false);
        playEffect(gamePath + "sound/snd_click.mp3", false);
        // The whole wave rests during a drag. A sticker may be caught in the middle of a bump,
        // hence the scale reset; snap and flyBack start the wave again.
        for (const Ref<Sprite>& each : barStickers) {
            each->stopAllActions();
            each->setScale(1.0f);
        }
        SkeletonAnimation* character = characters[j].get();
        character->setScale(1.0f);
        character->setVisible(true);
        character->setPosition(at);
        return;
    }
}

void GameSticker::drag() {
    SkeletonAnimation* character = characters[static_cast<size_t>(dragged)].get();
    const Vec2 at = inScene(touchPoint);
    character->setPosition(at);
    // The finger's point is tested, not the outline of the character, and only against the shadow
    // with the same index.
    const bool overShadow =
        shadows[static_cast<size_t>(dragged)]->getBoundingBox().containsPoint(at);
    // The flag lets the pulse start once per entry; without it each move over the shadow would add
    // another endless scale action.
    if (overShadow && !hovering) {
        character->runAction(
            RepeatForever::create(Sequence::create(ScaleTo::create(kHoverPulseSeconds, kHoverScale),
                                                   ScaleTo::create(kHoverPulseSeconds, 1.0f))));
        hovering = true;
    } else if (!overShadow && hovering) {
        hovering = false;
        character->stopAllActions();
    }
}

void GameSticker::drop() {
    // Each drag starts without a pulse of its own, however the last one ended.
    hovering = false;
    const Vec2 at = inScene(touchPoint);
    if (shadows[static_cast<size_t>(dragged)]->getBoundingBox().containsPoint(at))
        snap();
    else
        flyBack();
}

void GameSticker::snap() {
    const size_t j = static_cast<size_t>(dragged);
    Sprite* shadow = shadows[j].get();
    playEffect("sound/ui_base_4.mp3", false);

    addSparkle(*background, shadow->getPosition(), {.area = {70, 70}});

    barStickers[j]->setTag(kPlacedTag);
    shadow->runAction(FadeOut::create(0));

    SkeletonAnimation* character = characters[j].get();
    character->stopAllActions();
    character->setScale(1.0f);
    character->setPosition(shadow->getPosition());
    background->reorderChild(character, kPlacedCharacterZ);

    dragged = -1;
    pulseWaitingStickers();
    if (++placed == currentSheet().count) {
        playEnabled = false;
        readNextSheetAhead();
        runAction(after(1.0f, [this] { callBack(this, kSheetComplete); }));
    }
}

// The next sheet is built in the frame the sheet completes; its pictures are asked for now, so
// that the picture decoder reads and decodes them, and the frames upload them, during the
// second of waiting: that frame only builds.
void GameSticker::readNextSheetAhead() {
    const int next = (sheetIndex + 1) % static_cast<int>(sheets.size());
    std::vector<std::string> files = {sceneFile(next), barFile(next), sheetTexture(next)};
    for (int j = 0; j < sheet(next).count; ++j)
        files.push_back(skeletonBase(next, j) + ".png");
    for (const std::string& file : files)
        TextureCache::getInstance()->addImage(file);
}

void GameSticker::flyBack() {
    const size_t j = static_cast<size_t>(dragged);
    // Touches stay off until kBackOnBar, so no new drag can catch the sticker in flight.
    playEnabled = false;
    SkeletonAnimation* character = characters[j].get();
    character->setVisible(false);
    character->stopAllActions();

    Sprite* sticker = barStickers[j].get();
    background->reorderChild(sticker, kFlyingStickerZ);
    sticker->setPosition(inScene(touchPoint));
    sticker->setVisible(true);
    sticker->runAction(
        Sequence::create(MoveTo::create(kFlyBackSeconds, currentSheet().barPositions[j]),
                         CallFuncN::create([this](Node* n) { callBack(n, kBackOnBar); })));
    dragged = -1;
    // The returning sticker joins the wave too; its first bump comes at least 3 s later, long
    // after the 0.1 s flight.
    pulseWaitingStickers();
}

void GameSticker::pulseWaitingStickers() {
    // Only waiting stickers are numbered, so the wave closes its gaps: with 1 and 3 of five
    // placed, stickers 0, 2 and 4 bump at 3.0, 3.1 and 3.2 s. Earlier pulses must have been
    // stopped, as pickUp does, or they would pile up.
    int wave = 0;
    for (const Ref<Sprite>& sticker : barStickers) {
        if (sticker->getTag() == kPlacedTag) continue;
        sticker->runAction(pulse(wave++));
    }
}

// --- timed steps ---

void GameSticker::callBack(Node* node, int kind) {
    switch (kind) {
        case kBackOnBar:
            if (node && node->getParent()) node->getParent()->reorderChild(node, kStickerZ);
            playEnabled = true;
            break;
        case kSheetComplete:
            completeSheet();
            break;
        case kSheetArrived:
            playEnabled = true;
            break;
        case kCleanUp:
            // sheetIndex already names the new sheet, so the one to free is just before it; index
            // 0 leads back to the last, 18 of 19.
            removeSheetAssets(sheetIndex == 0 ? static_cast<int>(sheets.size()) - 1
                                              : sheetIndex - 1);
            break;
        default:
            break;
    }
}

void GameSticker::completeSheet() {
    sheetIndex = (sheetIndex + 1) % static_cast<int>(sheets.size());
    for (const Ref<SkeletonAnimation>& character : characters)
        character->setAnimation(0, "animation", true);

    addSparkle(*background, {winSize.width / 2, winSize.height / 2},
               {.area = {winSize.width * 0.8f, winSize.height * 0.8f},
                .style = 1,
                .twinkleScale = 2,
                .lifetime = 5.0f});

    if (Node* bar = background->getChildByTag(kBarTag))
        bar->runAction(Sequence::create(FadeOut::create(0.5f), CallFunc::create([this] {
                                            playEffect(gamePath + "sound/snd_success.mp3", false);
                                        })));
    const Vec2 slide{-winSize.width, 0};
    background->runAction(Sequence::create(DelayTime::create(kCelebrationSeconds),
                                           MoveBy::create(kSlideSeconds, slide),
                                           RemoveSelf::create()));

    Ref<Sprite> next = addScene(sheetIndex, winSize.width);
    makeBg();
    next->runAction(Sequence::create(
        DelayTime::create(kCelebrationSeconds), MoveBy::create(kSlideSeconds, slide),
        CallFuncN::create([this](Node* n) { callBack(n, kSheetArrived); }),
        CallFuncN::create([this](Node* n) { callBack(n, kCleanUp); })));
}

// A sheet that has left the screen takes its pictures, frames and skeleton pages with it, so
// that sheet after sheet the caches stay at the level of one or two sheets.
void GameSticker::removeSheetAssets(int index) {
    // The keys come from the same helpers that named the files on loading; they have to match for
    // an entry to be found.
    TextureCache* textures = TextureCache::getInstance();
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheetPlist(index));
    textures->removeTextureForKey(sceneFile(index));
    textures->removeTextureForKey(barFile(index));
    textures->removeTextureForKey(sheetTexture(index));
    for (int j = 0; j < sheet(index).count; ++j)
        textures->removeTextureForKey(skeletonBase(index, j) + ".png");
}
