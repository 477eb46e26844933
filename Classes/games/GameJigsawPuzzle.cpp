#include "Classes/games/GameJigsawPuzzle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "Classes/CachedPictures.h"
#include "Classes/games/PuzzleThemes.h"
#include "engine/actions/Actions.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {
constexpr int kBackgroundCount = 10;
// The board and the tray sit side by side, their centres this far below the window's top.
constexpr float kBoardX = 652, kTrayX = 200, kCentreBelowTop = 307;
// Tags of the layer's delayed "show the tray piece again" after a drop, one per piece.
constexpr int kReshowTagBase = 7100;

// Where each piece belongs, in board coordinates: x, and y below the board's top edge.
constexpr Vec2 kBoardTargets[GameJigsawPuzzle::kPieceCount] = {
    {128, 104},    {273, 128.5f}, {418, 104}, {104, 273}, {273, 273},
    {442.5f, 273}, {128, 442},    {273, 418}, {418, 442}};

std::string formatted(const char* format, const std::string& prefix, int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, prefix.c_str(), number);
    return buffer;
}

// Keeps only the part of the picture that lies over the piece, at the same place: the mask
// shows nothing beyond it anyway, and eighteen whole pictures cost a software rasteriser
// several milliseconds a frame.
void cropToPiece(Sprite& picture, const Size& piece) {
    const Size full = picture.getContentSize();
    const Vec2 corner = picture.getPosition() - Vec2{full.width / 2, full.height / 2};
    const float left = std::max(0.0f, corner.x),
                right = std::min(piece.width, corner.x + full.width);
    const float bottom = std::max(0.0f, corner.y),
                top = std::min(piece.height, corner.y + full.height);
    if (right <= left || top <= bottom) return;
    const Rect inTexture{{left - corner.x, corner.y + full.height - top},
                         {right - left, top - bottom}};
    picture.setTextureRect(inTexture);
    picture.setPosition((left + right) / 2, (bottom + top) / 2);
}
}  // namespace

Ref<Scene> GameJigsawPuzzle::createScene() {
    return sceneWith<GameJigsawPuzzle>();
}

bool GameJigsawPuzzle::init() {
    return initAndPlay({.itemKind = 1});
}

void GameJigsawPuzzle::addInfo() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(gamePath + "data_item.plist",
                                                             gamePath + "data_item.png");
    themes = PuzzleThemes::names();
    shuffleWithRand(themes);
    themeIndex = 0;
}

void GameJigsawPuzzle::directPlay() {
    isPlaying = true;
    runAction(after(1.0f, [this] { playEffect(gamePath + "narr_01.mp3", false); }));
    gameBegin();
}

std::string GameJigsawPuzzle::fullPictureFile(int theme) const {
    return gamePath + themes[static_cast<size_t>(theme)] + "_full.jpg";
}

void GameJigsawPuzzle::gameBegin() {
    // The last puzzle's pictures are freed once it has faded out above the new one. The full
    // picture goes by name, as its pieces are gone already; by name rather than by
    // themeIndex - 1, so that it also goes when the theme list wraps round to its start.
    forgetPicture(shownFullPicture);
    CachedPictures::forget(background);  // the background and the animated picture's atlas
    initGame();
    makeBg();
    playEnabled = true;
}

void GameJigsawPuzzle::initGame() {
    playEnabled = false;
    selectedIndex = -1;
    placedCount = 0;
    finishing = false;
    std::vector<int> numbers(kBackgroundCount);
    for (int i = 0; i < kBackgroundCount; ++i)
        numbers[static_cast<size_t>(i)] = i + 1;
    shuffleWithRand(numbers);
    backgroundFile = formatted("%s%d.jpg", gamePath, numbers.front());
}

void GameJigsawPuzzle::makeBg() {
    const float wh = winSize.height;
    auto bg = Sprite::create(backgroundFile);
    bg->setAnchorPoint({0, 0});
    addChild(bg);
    background = bg.get();

    auto board = Sprite::createWithSpriteFrameName("jigsaw_a.png");
    board->setPosition(kBoardX, wh - kCentreBelowTop);
    background->addChild(board);
    const Size boardSize = board->getContentSize();

    const std::string theme = themes[static_cast<size_t>(themeIndex)];
    auto skeleton = SkeletonAnimation::createWithJsonFile(gamePath + theme + ".json",
                                                          gamePath + theme + ".atlas", 1.0f);
    skeleton->setPosition(boardSize.width / 2, boardSize.height / 2);
    board->addChild(skeleton);
    pictureSkeleton = skeleton.get();

    auto guide = Sprite::createWithSpriteFrameName("linebg.png");
    guide->setPosition(board->getPosition());
    background->addChild(guide, 1, kGuideTag);

    addTargets(board.get());
    shownFullPicture = fullPictureFile(themeIndex);
    boardPieces.clear();
    trayPieces.clear();
    for (int n = 1; n <= kPieceCount; ++n) {
        auto boardPiece = makePiece(n);
        boardPiece->setVisible(false);
        background->addChild(boardPiece, 2);
        boardPieces.push_back(boardPiece);

        auto trayPiece = makePiece(n);
        trayPiece->setTag(n - 1);
        trayPieces.push_back(trayPiece);
    }
    shuffleWithRand(trayPieces);
    addTray();
    scatterTrayPieces();
}

void GameJigsawPuzzle::addTargets(Node* board) {
    const float h = board->getContentSize().height;
    for (int i = 0; i < kPieceCount; ++i) {
        Vec2 onBoard{kBoardTargets[i].x, h - kBoardTargets[i].y};
        targets[i] = board->convertToWorldSpace(onBoard);
    }
}

// A piece outline with the theme's full picture behind it, cut by the piece's mask. The full
// picture is shifted so that it lies exactly over the board while the piece sits on its
// target: each piece then shows the part of the picture under its target.
Ref<Sprite> GameJigsawPuzzle::makePiece(int number) const {
    char outline[32], mask[32];
    std::snprintf(outline, sizeof outline, "piece%d.png", number);
    std::snprintf(mask, sizeof mask, "piece%d-2.png", number);
    auto piece = Sprite::createWithSpriteFrameName(outline);
    piece->setPosition(targets[number - 1]);
    const Size size = piece->getContentSize();
    const Vec2 centre{size.width / 2, size.height / 2};

    auto stencil = Sprite::createWithSpriteFrameName(mask);
    stencil->setPosition(centre);
    auto clip = ClippingNode::create(stencil);
    clip->setContentSize(size);
    clip->setAnchorPoint({0.5f, 0.5f});
    clip->setPosition(centre);
    clip->setInverted(false);
    clip->setAlphaThreshold(0);
    piece->addChild(clip, -1);

    const Vec2 boardAt{kBoardX, winSize.height - kCentreBelowTop};
    auto picture = Sprite::create(shownFullPicture);
    picture->setPosition(size.width * 0.5f + boardAt.x - piece->getPositionX(),
                         size.height * 0.5f + boardAt.y - piece->getPositionY());
    cropToPiece(*picture, size);
    clip->addChild(picture, -1);
    return piece;
}

void GameJigsawPuzzle::addTray() {
    const float wh = winSize.height;
    auto trayBg = Sprite::createWithSpriteFrameName("jigsaw_b.png");
    trayBg->setPosition(kTrayX, wh - kCentreBelowTop);
    background->addChild(trayBg);
    cellSize = {trayBg->getContentSize().width, kCellHeight};

    SpriteFrame* guideFrame = SpriteFrameCache::getInstance()->getSpriteFrameByName("linebg.png");
    const float viewHeight = guideFrame ? guideFrame->getOriginalSize().height : 0;
    auto content = Layer::create();
    content->setContentSize({cellSize.width, kCellHeight * static_cast<float>(trayPieces.size())});
    auto table = TableView::create(this, {cellSize.width, viewHeight}, content);
    table->setDirection(TableView::Direction::Vertical);
    table->setIgnoreAnchorPointForPosition(false);
    table->setAnchorPoint({0.5f, 0.5f});
    table->setPosition(kTrayX, wh - kCentreBelowTop);
    table->setDelegate(this);
    table->setContentOffset({0, -(content->getContentSize().height - viewHeight)});
    background->addChild(table);
    trayView = table.get();
}

// Each tray piece leans left or right, is shrunk to 0.4 or 0.5 and sits 20 points off the
// cell's centre, all by chance.
void GameJigsawPuzzle::scatterTrayPieces() {
    for (const Ref<Sprite>& piece : trayPieces) {
        const int r1 = std::rand(), r2 = std::rand(), r3 = std::rand();
        piece->setScale(r2 % 2 ? 0.4f : 0.5f);
        piece->setRotation(r3 % 2 ? -20.0f : 20.0f);
        piece->setPosition(cellSize.width * 0.5f + (r1 % 2 ? -20.0f : 20.0f),
                           cellSize.height * 0.5f);
    }
}

// --- touches ---

void GameJigsawPuzzle::playGame(int phase) {
    if (!playEnabled) return;
    if (phase == 0) {
        showEffect(touchPoint);
        if (!trayView || !trayView->getBoundingBox().containsPoint(touchPoint)) return;
        const int index = trayIndexAt(touchPoint);
        if (index >= 0) pickPiece(index);
    } else if (selectedIndex >= 0) {
        if (phase == 1) dragPiece();
        if (phase == 2) returnPiece();
    }
}

// The tray piece under the point, among the cells that exist; -1 when none.
int GameJigsawPuzzle::trayIndexAt(const Vec2& point) const {
    const Vec2 world = convertToWorldSpace(point);
    Node* content = trayView->getContainer();
    for (size_t i = 0; i < trayPieces.size(); ++i) {
        Node* cell = content->getChildByTag(static_cast<int>(i));
        if (!cell) continue;
        if (trayPieces[i]->getBoundingBox().containsPoint(cell->convertToNodeSpace(world)))
            return static_cast<int>(i);
    }
    return -1;
}

void GameJigsawPuzzle::pickPiece(int index) {
    dragStart = touchPoint;
    playEffect(gamePath + "snd_click.mp3", false);
    selectedIndex = index;
    trayView->setTouchEnabled(false);

    Sprite* trayPiece = trayPieces[static_cast<size_t>(index)].get();
    Sprite* boardPiece = boardPieces[static_cast<size_t>(trayPiece->getTag())].get();
    // A piece picked again while it still flies home stops flying and stays picked.
    boardPiece->stopAllActions();
    stopActionByTag(kReshowTagBase + trayPiece->getTag());
    trayPiece->setVisible(false);
    boardPiece->setRotation(trayPiece->getRotation());
    boardPiece->setScale(trayPiece->getScaleX(), trayPiece->getScaleY());
    boardPiece->setVisible(true);
    boardPiece->setPosition(touchPoint);
    boardPiece->runAction(Spawn::create(ScaleTo::create(0.1f, 1.0f), RotateTo::create(0.1f, 0.0f)));
}

Sprite* GameJigsawPuzzle::heldPiece() const {
    const int tag = trayPieces[static_cast<size_t>(selectedIndex)]->getTag();
    return boardPieces[static_cast<size_t>(tag)].get();
}

void GameJigsawPuzzle::dragPiece() {
    const int tag = trayPieces[static_cast<size_t>(selectedIndex)]->getTag();
    heldPiece()->setPosition(touchPoint);
    const Vec2& target = targets[tag];
    if (std::fabs(touchPoint.x - target.x) <= kSnapDistance &&
        std::fabs(touchPoint.y - target.y) <= kSnapDistance)
        snapPiece(tag);
}

void GameJigsawPuzzle::snapPiece(int pieceTag) {
    ++placedCount;
    Sprite* boardPiece = boardPieces[static_cast<size_t>(pieceTag)].get();
    boardPiece->setPosition(targets[pieceTag]);
    background->reorderChild(boardPiece, 1);

    trayPieces.erase(trayPieces.begin() + selectedIndex);
    trayView->removeCellAtIndex(selectedIndex);
    trayView->reloadData();
    keepTrayInLimits();
    selectedIndex = -1;

    playEffect("sound/ui_base_4.mp3", false);
    addSparkle(*background, boardPiece->getPosition(), {.area = {100, 100}});
    runAction(after(0.5f, [this] { callBackWithNo(0); }));
}

// A dropped piece flies back to where the drag began. The tray piece is shown again by the
// layer, not by an action of its own: the tray's cells clean their pieces' actions up when
// they scroll out of sight or reload, which would leave the piece hidden for good.
void GameJigsawPuzzle::returnPiece() {
    Ref<Sprite> trayPiece = trayPieces[static_cast<size_t>(selectedIndex)];
    Sprite* boardPiece = heldPiece();
    const float seconds = dragStart.distance(touchPoint) / kReturnSpeed;
    trayView->setTouchEnabled(true);
    boardPiece->runAction(Sequence::create(MoveTo::create(seconds, dragStart), Hide::create()));
    Ref<Action> reshow = after(seconds, [trayPiece] { trayPiece->setVisible(true); });
    reshow->setTag(kReshowTagBase + trayPiece->getTag());
    runAction(reshow);
    selectedIndex = -1;
}

// The content shrinks by a cell on every snap while its offset stays: without this the view
// would show more and more empty space above the last pieces, and at last none of them.
void GameJigsawPuzzle::keepTrayInLimits() {
    const Vec2 offset = trayView->getContentOffset();
    const float lowest = trayView->minContainerOffset().y;
    const float y = std::min(std::max(offset.y, lowest), trayView->maxContainerOffset().y);
    if (y != offset.y) trayView->setContentOffset({offset.x, y});
}

// --- timed steps ---

void GameJigsawPuzzle::callBackWithNo(int step) {
    if (step == 0) {
        if (placedCount != kPieceCount) {
            // A piece picked within the half second after a snap keeps the tray still.
            if (selectedIndex < 0) trayView->setTouchEnabled(true);
            playEnabled = true;
        } else if (!finishing) {
            finishPuzzle();
        }
    } else if (step == 1) {
        pictureSkeleton->setAnimation(0, "1", true);
        playEffect(gamePath + "snd_success.mp3", false);
        prefetchNextTheme();
        runAction(after(3.0f, [this] { restartPuzzle(); }));
    }
}

// Two snaps within half a second both reach here with nine pieces placed; the puzzle ends once.
void GameJigsawPuzzle::finishPuzzle() {
    finishing = true;
    background->removeChildByTag(kGuideTag);
    for (const Ref<Sprite>& piece : boardPieces)
        piece->runAction(Sequence::create(FadeOut::create(1.0f), RemoveSelf::create()));
    runAction(after(1.0f, [this] { callBackWithNo(1); }));
}

// Asked for now, the next theme's two large pictures are decoded on the decoder's thread
// during the 3 s of the solved animation instead of in the frame that builds the theme. The
// atlas names its page on its first line.
void GameJigsawPuzzle::prefetchNextTheme() {
    const std::string& next = themes[size_t(themeIndex + 1) % themes.size()];
    TextureCache* cache = TextureCache::getInstance();
    cache->addImage(fullPictureFile(int(size_t(themeIndex + 1) % themes.size())));
    const std::string atlas =
        FileUtils::getInstance()->getStringFromFile(gamePath + next + ".atlas");
    const std::string page = atlas.substr(0, atlas.find_first_of("\r\n"));
    if (!page.empty()) cache->addImage(gamePath + page);
}

void GameJigsawPuzzle::restartPuzzle() {
    boardPieces.clear();
    trayPieces.clear();
    themeIndex = (themeIndex + 1) % static_cast<int>(themes.size());
    fadeAwayAbove(*background);
    gameBegin();
}

// --- the tray ---

Size GameJigsawPuzzle::tableCellSizeForIndex(TableView* /*table*/, ptrdiff_t /*idx*/) {
    return cellSize;
}

ptrdiff_t GameJigsawPuzzle::numberOfCellsInTableView(TableView* /*table*/) {
    return static_cast<ptrdiff_t>(trayPieces.size());
}

Ref<TableViewCell> GameJigsawPuzzle::tableCellAtIndex(TableView* table, ptrdiff_t idx) {
    Ref<TableViewCell> cell = table->dequeueCell();
    if (!cell) cell = TableViewCell::create();
    cell->removeAllChildren();
    cell->setTag(static_cast<int>(idx));
    if (idx < 0 || idx >= static_cast<ptrdiff_t>(trayPieces.size())) return cell;
    Sprite* piece = trayPieces[static_cast<size_t>(idx)].get();
    // After a reload the piece may still hang in a cell that went out of sight, and a node
    // with a parent cannot be added anywhere: it would be missing from the tray.
    if (piece->getParent()) piece->removeFromParent();
    cell->addChild(piece);
    return cell;
}

void GameJigsawPuzzle::tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}

void GameJigsawPuzzle::scrollViewDidScroll(TableView* /*table*/) {}
