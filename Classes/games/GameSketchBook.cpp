/*
 * Runs a colouring game: a finger paints on two half-width canvases that lie between two drawing
 * images, and the result can be undone, redone, cleared or saved. Touches become line segments
 * queued for each half, and update paints the queues into the history entry at historyIndex, which
 * both halves share. Between strokes each half shows a working copy of that entry. A stroke or a
 * clear first makes the working canvases the newest entries, and changeImg afterwards puts fresh
 * copies on top, so earlier entries stay unpainted. Saving crops the picture layer to an image,
 * writes it to a file and leads to endGame, which frees the canvases and moves on to the next
 * drawing.
 */
#include "Classes/games/GameSketchBook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include "Classes/StringTable.h"
#include "Classes/Util.h"
#include "Classes/popups/ToastBox.h"
#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/WallClock.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

using namespace engine;

namespace {
// Indexed by pen number, like kPenX and pens. Pen 0 only tints its dab here; paintQueue gives it a
// different dab and blend from the other twelve.
constexpr Color3B kPenColours[GameSketchBook::kPenCount] = {
    {255, 255, 255},  // the eraser
    {237, 60, 75},   {255, 143, 52},  {255, 229, 73},  {187, 248, 50},
    {48, 181, 99},   {219, 250, 255}, {138, 235, 249}, {12, 152, 255},
    {199, 122, 226}, {255, 176, 210}, {52, 52, 52},    {255, 255, 255},
};
// Centres along the palette bar, in the bar's own coordinates, so selectPenAt must convert a touch
// before comparing it with the pens.
constexpr float kPenX[GameSketchBook::kPenCount] = {378, 428, 476, 525, 573, 621, 670,
                                                    718, 766, 815, 863, 911, 976};
constexpr float kButtonX[4] = {61, 143, 226, 309};
constexpr float kPenRestY = 23, kLastPenRestY = 14;
constexpr float kPenMoveSeconds = 0.2f;
constexpr float kDabSpacing = 5, kDabScale = 0.6f;
constexpr const char* kCrayonDab = "sketch_s_3.png";  // waxy, with specks of paper at its sides
constexpr const char* kEraserDab = "sketch_s_4.png";  // soft and round: a clean rub-out
constexpr const char* kButtonSound = "sound/game_base_5.mp3";
constexpr const char* kSaveSound = "sound/game_base_2.mp3";

// Takes a canvas out of the scene as well as out of the history, since entries that were once
// working canvases are still hidden children of pictureLayer. The first white page never had a
// parent, hence the test. The vector's reference keeps the raw pointer valid until the erase, so
// the removal from the parent comes first.
void dropEntry(std::vector<Ref<RenderTexture>>& history, size_t at) {
    RenderTexture* entry = history[at].get();
    if (entry->getParent()) entry->removeFromParent();
    history.erase(history.begin() + static_cast<std::ptrdiff_t>(at));
}
}  // namespace

Ref<Scene> GameSketchBook::createScene() {
    return sceneWith<GameSketchBook>();
}

// narrationPending stays true until gameBegin clears it, so only the first directPlay after this
// queues the narration.
bool GameSketchBook::init() {
    narrationPending = true;
    savedPicture = nullptr;
    return initAndPlay({.itemKind = 1});
}

void GameSketchBook::addInfo() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(gamePath + "data_item.plist",
                                                             gamePath + "data_item.png");
    brushMargin = 20;
    // Each canvas is half the window wide and as high as the area above the palette. In a window
    // 1024 wide, the halves are 512 wide with their centres at x 256 and 768.
    canvasSize = {winSize.width / 2, winSize.height - kPaletteHeight};
    const float centreY = winSize.height - canvasSize.height / 2;
    halves[Left].centre = {winSize.width / 2 / 2, centreY};
    halves[Right].centre = {winSize.width - winSize.width / 2 / 2, centreY};
    // The letters are shuffled once here and then taken in order by letterIndex, so drawings do
    // not repeat until the index wraps round in endGame.
    letters = "abcdefghijklmno";
    shuffleWithRand(letters);
    letterIndex = 0;
}

// An out-of-range pen number takes the colour of the nearest end of the table instead of reading
// past it.
Color3B GameSketchBook::penColour(int pen) {
    return kPenColours[std::clamp(pen, 0, kPenCount - 1)];
}

// With letter 'c' at letterIndex, part 1 gives "sketch_c_1.png" below gamePath. The name depends
// on the current letterIndex, so a caller that still needs the old names must build them before
// the index moves.
std::string GameSketchBook::drawingFile(int part) const {
    char name[64];
    std::snprintf(name, sizeof name, "sketch_%c_%d.png", letters[static_cast<size_t>(letterIndex)],
                  part);
    return gamePath + name;
}

// The digits run together without leading zeros, so two times of a day can give the same
// name (1:11:05 and 11:01:05); the desktop host keeps both pictures.
std::string GameSketchBook::saveFileName(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    // std::tm counts years from 1900 and months from 0, hence the two additions.
    std::snprintf(name, sizeof name, "sketchbook_%d%d%d%d%d%d.jpg", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return name;
}

// The narration test must come before gameBegin, which clears the flag.
void GameSketchBook::directPlay() {
    isPlaying = true;
    if (narrationPending)
        runAction(after(1.0f, [this] { playEffect(gamePath + "narr_01.mp3", false); }));
    gameBegin();
}

// Resets everything a new drawing needs except letterIndex, which endGame has already advanced.
// canvasReady means that the working canvases are separate from the history and a stroke may
// start; paintSound is -1 while no crayon loop is playing.
void GameSketchBook::gameBegin() {
    playEnabled = false;
    stroking = false;
    canvasReady = true;
    halves[Left].busy = halves[Right].busy = false;
    lastWasClear = false;
    narrationPending = false;
    selectedPen = 0;
    historyIndex = 0;
    paintSound = -1;
    makeBg();
}

void GameSketchBook::makeBg() {
    auto layer = Layer::create();
    addChild(layer);
    pictureLayer = layer.get();
    // Part 2 goes in first at z 0, and addHalves then puts the canvases at the same z, over it.
    // Part 1 at z 1 stays above the paint, so strokes never cover it.
    for (int part : {2, 1}) {
        auto image = Sprite::create(drawingFile(part));
        image->setAnchorPoint({0, 1});
        image->setPosition(0, winSize.height);
        pictureLayer->addChild(image, part == 1 ? 1 : 0);
    }
    addHalves();

    auto bar = Sprite::createWithSpriteFrameName("sketch_r.png");
    bar->setAnchorPoint({0, 0});
    bar->setPosition(0, 0);
    addChild(bar, 1);
    paletteBar = bar.get();
    addPens();
    addButtons();
    // One sprite serves as the brush for all pens. It is never added to the scene; paintQueue
    // places and draws it by hand, so the member's reference is what keeps it alive.
    dab_ = Sprite::createWithSpriteFrameName(kCrayonDab);
    dab_->setScale(kDabScale);

    // Touches and painting start only after this short wait; until then touchBegan ignores the
    // finger.
    runAction(after(0.3f, [this] {
        scheduleUpdate();
        playEnabled = true;
    }));
}

// Each half starts from a white page kept out of the scene and a working copy of it.
void GameSketchBook::addHalves() {
    const int w = static_cast<int>(canvasSize.width), h = static_cast<int>(canvasSize.height);
    for (CanvasHalf& half : halves) {
        auto page = RenderTexture::create(w, h);
        page->setPosition(half.centre);
        page->clear(1, 1, 1, 1);
        half.history = {page};
        half.queue.clear();
        half.working = copyOf(page.get(), half.centre);
        pictureLayer->addChild(half.working, 0);
    }
    historyIndex = 0;
}

// Draws the source's picture into a new canvas and returns it outside any parent; the caller adds
// it to the scene. Painting the copy leaves the source as it was.
Ref<RenderTexture> GameSketchBook::copyOf(RenderTexture* source, const Vec2& centre) {
    auto copy = RenderTexture::create(static_cast<int>(canvasSize.width),
                                      static_cast<int>(canvasSize.height));
    copy->setPosition(centre);
    Sprite* picture = source->getSprite();
    const Vec2 was = picture->getPosition();
    // The picture must be centred on the new canvas while it is drawn, or the copy would be
    // shifted. Its old position is put back afterwards because the source itself may still be
    // shown.
    picture->setPosition(canvasSize.width / 2, canvasSize.height / 2);
    copy->begin();
    picture->visit();
    copy->end();
    picture->setPosition(was);
    return copy;
}

float GameSketchBook::restingY(int pen) const {
    return pen == kPenCount - 1 ? kLastPenRestY : kPenRestY;
}

void GameSketchBook::addPens() {
    pens.clear();
    for (int i = 0; i < kPenCount; ++i) {
        auto pen = Sprite::createWithSpriteFrameName("sketch_p_" + std::to_string(i + 1) + ".png");
        pen->setPosition(kPenX[i], restingY(i));
        paletteBar->addChild(pen);
        pens.push_back(pen);
    }
    // gameBegin has selected pen 0, so it starts in the selected position, its centre at half its
    // own height, without a move.
    Sprite* first = pens.front().get();
    first->setPositionY(first->getContentSize().height / 2);
}

void GameSketchBook::addButtons() {
    std::vector<Ref<MenuItem>> items;
    const float y = paletteBar->getContentSize().height / 2;
    for (int i = 0; i < 4; ++i) {
        const std::string frame = "sketch_q_" + std::to_string(i + 1) + ".png";
        auto pressed = Sprite::createWithSpriteFrameName(frame);
        auto item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), pressed,
                                           [this](Object* sender) { menuCallBack(sender); });
        // The pressed picture shrinks about its centre.
        const Size size = pressed->getContentSize();
        pressed->setScale(0.9f);
        // At 0.9 scale a picture 100 wide leaves 10 points spare; moving it by 5 puts half of them
        // on each side.
        pressed->setPosition(size.width * 0.05f, size.height * 0.05f);
        item->setPosition(kButtonX[i], y);
        item->setTag(i);
        items.push_back(item);
    }
    auto menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 1, kMenuTag);
}

// --- touches ---

bool GameSketchBook::onTouchBegan(Touch* touch) {
    if (!acceptsFirstFinger(touch)) return false;
    currentPoint = touch->location;
    touchBegan();
    return true;
}

void GameSketchBook::onTouchMoved(Touch* touch) {
    currentPoint = touch->location;
    touchMoved();
}

void GameSketchBook::onTouchEnded(Touch* touch) {
    currentPoint = touch->location;
    touchEnded();
}

// A cancelled touch (the pause panel opening under the finger) ends the stroke as a lifted
// finger would; otherwise the crayon sound would loop on and the next touch would draw a line
// from where this one stopped.
void GameSketchBook::onTouchCancelled(Touch* touch) {
    currentPoint = touch->location;
    touchEnded();
}

void GameSketchBook::touchBegan() {
    if (!playEnabled) return;
    // The palette is tested first and ends the handling, so choosing a pen cannot also start a
    // stroke.
    if (paletteBar->getBoundingBox().containsPoint(currentPoint)) {
        selectPenAt(paletteBar->convertToNodeSpace(currentPoint));
        return;
    }
    const Rect picture{{0, kPaletteHeight}, {winSize.width, canvasSize.height}};
    // canvasReady is false for the short time between a stroke's end and changeImg. A touch in
    // that gap starts no stroke, as the working canvas is still the history entry.
    if (picture.containsPoint(currentPoint) && !stroking && canvasReady) startStroke();
}

void GameSketchBook::selectPenAt(const Vec2& point) {
    for (int i = 0; i < kPenCount; ++i) {
        Sprite* pen = pens[static_cast<size_t>(i)].get();
        // The selected pen is skipped, so touching it again makes no sound and no move. Where two
        // boxes overlap, the lower pen number wins.
        if (i == selectedPen || !pen->getBoundingBox().containsPoint(point)) continue;
        if (selectedPen >= 0) {
            Sprite* old = pens[static_cast<size_t>(selectedPen)].get();
            // A pen may still be moving from an earlier choice; without the stop two moves would
            // set its position at once.
            old->stopAllActions();
            old->runAction(
                MoveTo::create(kPenMoveSeconds, {old->getPositionX(), restingY(selectedPen)}));
        }
        playEffect(kButtonSound, false);
        selectedPen = i;
        pen->stopAllActions();
        pen->runAction(MoveTo::create(kPenMoveSeconds,
                                      {pen->getPositionX(), pen->getContentSize().height / 2}));
        stroking = false;
        return;
    }
}

// Starts a stroke and paints its first dab. The current entry is hidden while historyIndex still
// names it, and the history step comes before touchMoved because update paints into whichever
// entry the index names.
void GameSketchBook::startStroke() {
    lastWasClear = false;
    stroking = true;
    canvasReady = false;
    for (CanvasHalf& half : halves)
        half.history[static_cast<size_t>(historyIndex)]->setVisible(false);
    if (paintSound == -1)
        paintSound = Util::getInstance()->isBackSound
                         ? AudioEngine::play2d(gamePath + "snd_paint.mp3", true, 1.0f)
                         : -1;
    pushHistoryStep();
    // The tiny offset gives the first segment a length of about 0.014 points, which paintQueue
    // turns into a single dab, so a tap leaves a mark.
    lastPoint = currentPoint + Vec2{0.01f, 0.01f};
    touchMoved();
}

// Each history entry is a canvas as large as its half; five of them a side are 10 MB. The
// current entry stays, so that the history still has the entry its index names (while a
// finger paints it is the working canvas itself).
void GameSketchBook::dropHiddenPictures() {
    for (CanvasHalf& half : halves) {
        if (half.history.empty()) continue;
        Ref<RenderTexture> current = half.history[static_cast<size_t>(historyIndex)];
        // Runs from the back so that an erase does not shift entries still to be looked at. With
        // four entries and index 2, entries 3, 1 and 0 go, and the current one slides to position
        // 0, which the index is then set to.
        for (size_t at = half.history.size(); at-- > 0;) {
            if (half.history[at] != current) dropEntry(half.history, at);
        }
    }
    historyIndex = 0;
}

// The working canvases become the newest history entry, dropping whatever lay ahead of the
// current one and, beyond five entries, the oldest.
void GameSketchBook::pushHistoryStep() {
    // After two undos from entry 4 the index is 2. It becomes 3, entries 4 and 3 are dropped, and
    // the working canvas is added as the new entry 3. Both halves are treated alike, so their
    // histories keep the same length.
    ++historyIndex;
    for (CanvasHalf& half : halves) {
        while (half.history.size() > static_cast<size_t>(historyIndex))
            dropEntry(half.history, half.history.size() - 1);
    }
    // With five entries and index 4, nothing lies ahead: the index reaches 5 and steps back to 4,
    // entry 0 goes, and the push makes five again.
    if (historyIndex == kHistoryLimit) {
        historyIndex = kHistoryLimit - 1;
        for (CanvasHalf& half : halves)
            dropEntry(half.history, 0);
    }
    for (CanvasHalf& half : halves)
        half.history.push_back(half.working);
}

// Segments near the middle go to both canvases, so that dabs on the seam are painted on both
// sides.
void GameSketchBook::touchMoved() {
    if (!playEnabled || !stroking) return;
    // In a window 1024 wide with a margin of 20, reach is 542: the left canvas takes segments with
    // an end at x 542 or less, the right one those with an end at 482 or more. One fast move from
    // 100 to 900 goes to both, and each canvas shows its own part of the line.
    const float reach = canvasSize.width + brushMargin + 10;
    auto within = [](float x, float from, float to) { return x >= from && x <= to; };
    if (within(lastPoint.x, 0, reach) || within(currentPoint.x, 0, reach)) queueSegment(Left, 0);
    if (within(lastPoint.x, winSize.width - reach, winSize.width) ||
        within(currentPoint.x, winSize.width - reach, winSize.width))
        queueSegment(Right, canvasSize.width - winSize.width);
    lastPoint = currentPoint;
}

// Converts window points to canvas points: the palette height comes off y, and for the right half
// shiftX moves x left by half the window. At 1024 wide, x 500 becomes -12 on the right canvas,
// where only the edge of a dab can show. The pen is stored with the segment, so a later choice
// does not recolour what is queued.
void GameSketchBook::queueSegment(Side side, float shiftX) {
    halves[side].queue.push_back(SketchPointNode::create(
        lastPoint.x + shiftX, lastPoint.y - kPaletteHeight, currentPoint.x + shiftX,
        currentPoint.y - kPaletteHeight, selectedPen));
}

void GameSketchBook::touchEnded() {
    if (!playEnabled) return;
    // Nothing to finish when the finger only touched the palette. A clear also comes through here
    // with stroking false, but it has set canvasReady to false and so passes.
    if (!stroking && canvasReady) return;
    stroking = false;
    if (paintSound != -1) {
        AudioEngine::stop(paintSound);
        paintSound = -1;
    }
    runAction(after(0.01f, [this] { changeImg(); }));
}

// Gives each half a fresh working copy of the current entry and hides the entry itself. After a
// stroke the old working canvas lives on as that entry, held by the history, so replacing the
// reference does not lose it.
void GameSketchBook::changeImg() {
    canvasReady = true;
    for (CanvasHalf& half : halves) {
        RenderTexture* entry = half.history[static_cast<size_t>(historyIndex)].get();
        half.working = copyOf(entry, half.centre);
        pictureLayer->addChild(half.working, 0);
        entry->setVisible(false);
    }
}

// --- painting ---

void GameSketchBook::update(float /*dt*/) {
    // Segments queued before a pause stay in the queue and are painted when it ends.
    if (isPaused || inCutScene) return;
    for (CanvasHalf& half : halves)
        if (!half.busy) paintQueue(half);
}

// One pass into the newest entry for everything queued since the last frame: a dab every five
// points along each segment, tinted with its pen; the eraser's blend clears the canvas under
// the dab so that the lower picture shows.
void GameSketchBook::paintQueue(CanvasHalf& half) {
    if (half.queue.empty()) return;
    half.busy = true;
    RenderTexture* target = half.history[static_cast<size_t>(historyIndex)].get();
    target->begin();
    for (const Ref<SketchPointNode>& segment : half.queue) {
        const Vec2 start{segment->x0, segment->y0}, end{segment->x1, segment->y1};
        // A segment of 12 points gives int(12 / 5 + 1) = 3 dabs, 6 points apart, with one on each
        // end. Below 5 points there is one dab, at the start, and t is set to 0 because steps - 1
        // would divide by zero.
        const int steps = static_cast<int>(start.distance(end) / kDabSpacing + 1);
        dab_->setSpriteFrame(segment->pen == 0 ? kEraserDab : kCrayonDab);
        dab_->setColor(penColour(segment->pen));
        dab_->setBlendFunc(segment->pen == 0 ? BlendFunc::eraser() : BlendFunc::premultiplied());
        for (int k = 0; k < steps; ++k) {
            const float t =
                steps == 1 ? 0.0f : static_cast<float>(k) / static_cast<float>(steps - 1);
            dab_->setPosition(start + (end - start) * t);
            dab_->visit();
        }
    }
    target->end();
    half.queue.clear();
    half.busy = false;
}

// --- buttons ---

void GameSketchBook::menuCallBack(Object* sender) {
    if (isPaused) return;
    playEffect(kButtonSound, false);
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    // While a finger paints, the working canvases are the newest history entry itself; a
    // second finger on a button would move or clear the history under the stroke.
    if (stroking || !canvasReady) return;
    switch (item->getTag()) {
        case Undo:
            // Entry 0 is the oldest state kept, so undo stops there.
            if (historyIndex >= 1) {
                --historyIndex;
                replaceWorkingCanvases();
            }
            break;
        case Redo:
            // The left half's length stands for both, since the histories grow and shrink
            // together.
            if (historyIndex + 1 < static_cast<int>(halves[Left].history.size())) {
                ++historyIndex;
                replaceWorkingCanvases();
            }
            break;
        case Clear:
            // Repeated clears without a stroke, undo or redo between them are ignored; otherwise
            // they would fill the history with blank pages and push out the drawing.
            if (!lastWasClear) clearPage();
            break;
        case Save:
            // Keeps fingers from painting behind the question; cancelling it turns play on again.
            playEnabled = false;
            playEffect(kSaveSound, false);
            showPopup1();
            break;
        default:
            break;
    }
}

// Shows the entry that undo or redo has just selected. Removing the working canvases loses
// nothing, because between strokes they are only copies; during a stroke they would be the history
// entries, which menuCallBack rules out.
void GameSketchBook::replaceWorkingCanvases() {
    lastWasClear = false;
    for (CanvasHalf& half : halves) {
        half.working->removeFromParent();
        half.working = nullptr;
    }
    changeImg();
}

// A clear is one undoable step: white working canvases become the newest entry.
void GameSketchBook::clearPage() {
    lastWasClear = true;
    // Until changeImg has run, the white canvas is also the newest history entry. The false flag
    // blocks a stroke on it and lets touchEnded go on to schedule changeImg.
    canvasReady = false;
    for (CanvasHalf& half : halves)
        half.working->clear(1, 1, 1, 1);
    pushHistoryStep();
    touchEnded();
}

// --- saving ---

void GameSketchBook::showPopup1() {
    StringTable::Map texts = StringTable::load(gamePath + "strings_save.xml");
    auto box = ToastBox::create(texts["question"].c_str(), texts["cancel"].c_str(),
                                texts["confirm"].c_str(), true);
    box->delegate = this;
    box->setTag(kSaveQuestionTag);
    addChild(box, 100);
}

void GameSketchBook::clickedButtonAtIndex(ToastBox* box, int index) {
    if (box && box->getTag() == kSaveQuestionTag) {
        // Index 0 is the cancel button and 1 the confirm button, in the order showPopup1 passes
        // their texts.
        if (index == 0) playEnabled = true;
        if (index == 1) savePicture();
        return;
    }
    // The frame's exit question.
    if ((box && box->getTag() == 1) || (index == 1 && !isPaused)) {
        isPaused = true;
        tempExitGame();
    } else if (index != 1) {
        isExiting = false;
    }
}

// The picture layer drawn whole, then cut to the picture area: the palette strip stays out.
// From here to the ending the buttons take no touch: a second tick would save again and build
// a second ending, and the bin would wipe the drawing being saved.
void GameSketchBook::savePicture() {
    if (!pictureLayer) return;
    if (auto* menu = dynamic_cast<Menu*>(getChildByTag(kMenuTag))) menu->setEnabled(false);
    const std::string fileName = saveFileName(WallClock::now());
    const int w = static_cast<int>(winSize.width), h = static_cast<int>(winSize.height);
    auto whole = RenderTexture::create(w, h);
    whole->begin();
    pictureLayer->visit();
    whole->end();
    auto cropped = RenderTexture::create(w, h - static_cast<int>(kPaletteHeight));
    Sprite* picture = whole->getSprite();
    // Moves the picture down by the palette's height, so that the strip falls below the cropped
    // canvas and the lowest row of the drawing lands at y 0.
    picture->setPosition(winSize.width / 2, winSize.height / 2 - kPaletteHeight);
    cropped->begin();
    picture->visit();
    cropped->end();
    // Kept for addEndingPicture, which shows it after the canvases have been released.
    savedPicture = cropped;

    // The file name is copied into the delayed call because the local string is gone by the time
    // it runs.
    if (savedPicture->saveToFile(fileName)) {
        runAction(after(0.2f, [this, fileName] { restoreImg(fileName); }));
    } else {
        // Play stays off: the ending follows in 1.5 s and takes the canvases away.
        showPopup2(false);
    }
}

void GameSketchBook::restoreImg(const std::string& fileName) {
    Util::savePhotoZoneImageJNI1(fileName);
    showPopup2(true);
}

void GameSketchBook::showPopup2(bool /*saved*/) {
    playEnabled = false;
    runAction(after(1.5f, [this] { endGame(); }));
}

// Painting stops first, because paintQueue would index an emptied history and use a null brush
// once the canvases are released.
void GameSketchBook::endGame() {
    unscheduleUpdate();
    playEnabled = false;
    stroking = false;
    // Both names are taken before letterIndex moves on; afterwards drawingFile would name the next
    // drawing and the finished one's textures would stay cached.
    const std::string drawings[] = {drawingFile(1), drawingFile(2)};
    letterIndex = (letterIndex + 1) % kDrawingCount;
    // The sprites are released before their textures leave the cache, so the nodes no longer hold
    // on to them.
    releasePictureTextures();
    for (const std::string& file : drawings)
        TextureCache::getInstance()->removeTextureForKey(file);
    initEndingScene();
}

// Drops the canvases, pens, brush and buttons but leaves savedPicture for the ending. pictureLayer
// and paletteBar are plain pointers to nodes owned by the scene, so they are set to null once
// removed; makeBg builds all of this again for the next drawing.
void GameSketchBook::releasePictureTextures() {
    for (CanvasHalf& half : halves) {
        half.history.clear();
        half.working = nullptr;
        half.queue.clear();
    }
    pens.clear();
    dab_ = nullptr;
    if (pictureLayer) pictureLayer->removeFromParent();
    if (paletteBar) paletteBar->removeFromParent();
    removeChildByTag(kMenuTag);
    pictureLayer = nullptr;
    paletteBar = nullptr;
}

// The finished drawing in a frame with turning light and confetti, on the ending's picture.
void GameSketchBook::addEndingPicture(Node* picture) {
    float h = visibleSize.height;
    Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};
    auto light = Sprite::create(gamePath + "ed_a.png");
    light->setPosition(512, h - 266);
    light->runAction(RepeatForever::create(RotateBy::create(4.0f, 360)));
    picture->addChild(light);
    if (savedPicture) {
        // Scales a picture 1024 wide to 700, to fit the frame drawn over it at z 2.
        savedPicture->setScale(0.68359375f);
        savedPicture->setPosition(512, h - 266);
        // A node can have only one parent, so the picture leaves an earlier ending's node before
        // it joins this one.
        if (savedPicture->getParent()) savedPicture->removeFromParentAndCleanup(false);
        picture->addChild(savedPicture, 1);
    }
    auto frame = Sprite::create(gamePath + "ed_b.png");
    frame->setPosition(512, h - 294);
    picture->addChild(frame, 2);
    auto addSkeleton = [&](const std::string& name, int z) {
        auto skeleton = SkeletonAnimation::createWithJsonFile(gamePath + name + ".json",
                                                              gamePath + name + ".atlas");
        skeleton->setPosition(centre);
        skeleton->setAnimation(0, "1", true);
        picture->addChild(skeleton, z);
    };
    addSkeleton("ed_c-f", 3);
    addSkeleton("ed_falling", 4);
    // A black cover above everything else fades out over one second, revealing the ending, and
    // then removes itself.
    auto curtain = LayerColor::create(Color4B{0, 0, 0, 255}, visibleSize.width, visibleSize.height);
    curtain->runAction(Sequence::create(FadeOut::create(1.0f), RemoveSelf::create()));
    picture->addChild(curtain, 10);
    playEffect(gamePath + "snd_good.mp3", false);
}
