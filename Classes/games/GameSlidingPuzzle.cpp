/*
 * Each puzzle runs through a chain of delayed actions and callBack steps. gameBegin frees the
 * previous pictures, initGame resets the state and lays a background, and makeBg fills it and
 * starts sufflePiece, which repeats itself until the scramble is over. startTimer then opens play:
 * touches reach playGame, which takes, drags and drops a group of tiles, while the timer bar's own
 * action sequence fires the timed steps. Solving or running out of time closes play and leads
 * through restartPuzzle back to gameBegin. The row and column in each tile, the empty cell and
 * correctCount must stay in step, since hit tests, moves and the win test read them rather than
 * screen positions.
 */
#include "Classes/games/GameSlidingPuzzle.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>

#include "Classes/Util.h"
#include "Classes/games/PuzzleThemes.h"
#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

using namespace engine;

namespace {
// Design points: preview, character, timer and board, measured from the window's top.
constexpr Vec2 kPreviewAt{205, 170}, kCharacterAt{207, 430}, kTimerAt{218, 542}, kClockAt{98, 542},
    kBoardAt{652, 307};
constexpr float kPreviewScale = 0.5f;
constexpr float kNumberMargin = 7;
constexpr float kTileGap = 1.5f;  // half the white line between two tiles
// Above the default order at which initGame adds a background, so the black layer also covers a
// puzzle built while it is showing.
constexpr int kBlackFadeZ = 10;

// Row and column steps of the four directions: up, down, left, right.
constexpr int kRowStep[] = {-1, 1, 0, 0};
// Both step tables are indexed by the Direction enum, so their order must match its values: Left
// is 2 and gives row step 0, column step -1.
constexpr int kColStep[] = {0, 0, -1, 1};

// The clock's tick: a quick shake to each side.
Ref<ActionInterval> wobble() {
    // RotateTo takes absolute angles, so repeating this swings between -4 and 4 degrees and never
    // adds up to a growing tilt.
    return Sequence::create(RotateTo::create(0.1f, -4), RotateTo::create(0.1f, 4));
}
}  // namespace

Ref<Scene> GameSlidingPuzzle::createScene() {
    return sceneWith<GameSlidingPuzzle>();
}

bool GameSlidingPuzzle::init() {
    firstStart = true;
    gridSize = 3;
    return initAndPlay({.itemKind = 1});
}

void GameSlidingPuzzle::addInfo() {
    themes = PuzzleThemes::names();
    shuffleWithRand(themes);
    // addTimer and addBoard create sprites by frame name from the cache, so the sheet has to be
    // loaded before makeBg runs.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(gamePath + "data_item.plist",
                                                             gamePath + "data_item.png");
    themeIndex = 0;
    background = nullptr;
}

void GameSlidingPuzzle::directPlay() {
    isPlaying = true;
    gameBegin();
}

std::string GameSlidingPuzzle::fullPictureFile(int theme) const {
    return gamePath + themes[static_cast<size_t>(theme)] + "_full.jpg";
}

// The last puzzle's pictures go by name rather than by themeIndex - 1, so that they are also
// freed when the theme list wraps round to its start; its skeleton's atlas page with them.
void GameSlidingPuzzle::gameBegin() {
    // The name is empty only before the first puzzle, when there is nothing to free.
    if (!shownFullPicture.empty()) {
        TextureCache* cache = TextureCache::getInstance();
        cache->removeTextureForKey(shownFullPicture);
        cache->removeTextureForKey(backgroundFile);
        cache->removeTextureForKey(gamePath + shownTheme + ".png");
    }
    // The removal above must come first: initGame overwrites backgroundFile, and makeBg overwrites
    // shownTheme and shownFullPicture, after which the old names are lost.
    initGame();
    makeBg();
}

void GameSlidingPuzzle::initGame() {
    timeLimit = 120;
    // Every tile starts on its own cell, so the count begins at the solved value, 3 * 3 - 1 = 8,
    // and moveTile adjusts it from there, during the scramble too.
    correctCount = gridSize * gridSize - 1;
    playEnabled = false;
    dragging = false;
    pieces.clear();
    movingPieces.clear();
    // No tile has this index, so the first scramble move is free to take any neighbour of the
    // empty cell.
    lastMovedIndex = -1;

    // Shuffling the numbers 1 to 10 and taking the first picks one background file at random; the
    // same one may come up in successive puzzles.
    std::vector<int> numbers(kBackgroundCount);
    std::iota(numbers.begin(), numbers.end(), 1);
    shuffleWithRand(numbers);
    backgroundFile = gamePath + std::to_string(numbers.front()) + ".jpg";
    auto bg = Sprite::create(backgroundFile);
    // With its anchor in the corner, the background's local space starts at its lower left, which
    // is what the child positions computed from winSize expect.
    bg->setAnchorPoint({0, 0});
    addChild(bg);
    background = bg.get();
}

void GameSlidingPuzzle::makeBg() {
    // These names are set before the add methods because the preview, the living picture and the
    // tiles load their files from them.
    shownTheme = themes[static_cast<size_t>(themeIndex)];
    shownFullPicture = fullPictureFile(themeIndex);
    addPreviewAndCharacter();
    addTimer();
    addBoard();
    // Theme 0, at the start or after the list wraps, waits 1 s before the scramble and the others
    // 2 s. The wait runs on the background, so the board is complete before the first move.
    background->runAction(after(themeIndex == 0 ? 1.0f : 2.0f, [this] { sufflePiece(); }));
}

void GameSlidingPuzzle::addPreviewAndCharacter() {
    const float wh = winSize.height;
    auto preview = Sprite::create(shownFullPicture);
    preview->setScale(kPreviewScale);
    preview->setPosition(kPreviewAt.x, wh - kPreviewAt.y);
    background->addChild(preview);

    auto character = SkeletonAnimation::createWithJsonFile(gamePath + "sliding.json",
                                                           gamePath + "sliding.atlas", 1.0f);
    character->setPosition(kCharacterAt.x, wh - kCharacterAt.y);
    background->addChild(character, 0, 0);
    characterSkeleton = character.get();
}

void GameSlidingPuzzle::addTimer() {
    const float wh = winSize.height;
    auto frame = Sprite::createWithSpriteFrameName("sliding_d_1.png");
    frame->setPosition(kTimerAt.x, wh - kTimerAt.y);
    background->addChild(frame);

    auto bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("sliding_d_2.png"));
    bar->setType(ProgressTimer::Type::Bar);
    // Midpoint at the left and change along x only: the bar keeps its left end and shrinks from
    // the right as the percentage falls.
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(kTimerAt.x, wh - kTimerAt.y);
    bar->setPercentage(100);
    background->addChild(bar);
    timerBar = bar.get();

    auto clock = Sprite::createWithSpriteFrameName("sliding_d_3.png");
    clock->setPosition(clockHome());
    background->addChild(clock);
    clockIcon = clock.get();
}

// Also the place the clock is put back to when the alarm's jumping is cut off in mid-air.
Vec2 GameSlidingPuzzle::clockHome() const {
    return {kClockAt.x, winSize.height - kClockAt.y};
}

// The measure frame also shows, as the board's rim; the living picture lies on it under a
// white board, and the tiles lie on the board.
void GameSlidingPuzzle::addBoard() {
    const float wh = winSize.height;
    auto rim = Sprite::createWithSpriteFrameName("sliding_a.png");
    rim->setPosition(kBoardAt.x, wh - kBoardAt.y);
    background->addChild(rim);
    const Size outer = rim->getContentSize();
    // A margin of 10 on each side of the rim is left out, then the rest is split in three: a rim
    // 500 wide gives cells of 160. The threes here and in the board size, and the 1.5 cells used
    // for its centre, go with gridSize 3.
    cellSize = {(outer.width - 20) / 3, (outer.height - 20) / 3};

    auto picture = SkeletonAnimation::createWithJsonFile(gamePath + shownTheme + ".json",
                                                         gamePath + shownTheme + ".atlas", 1.0f);
    picture->setPosition(kBoardAt.x, wh - kBoardAt.y);
    picture->setVisible(false);  // the opaque board covers it until the puzzle is solved
    background->addChild(picture);
    pictureSkeleton = picture.get();

    auto board =
        LayerColor::create(Color4B{255, 255, 255, 255}, cellSize.width * 3, cellSize.height * 3);
    // A LayerColor normally ignores its anchor when placed; turning that off lets the board be
    // centred on the same point as the rim.
    board->setIgnoreAnchorPointForPosition(false);
    board->setAnchorPoint({0.5f, 0.5f});
    board->setPosition(kBoardAt.x, wh - kBoardAt.y);
    background->addChild(board, 0, kBoardTag);

    // Row 0 is the top row, so the last row and column are the bottom right cell. Skipping it
    // leaves the tiles stored in reading order, which keeps each index equal to the tile's number
    // less one.
    emptyRow = emptyCol = gridSize - 1;
    for (int row = 0; row < gridSize; ++row) {
        for (int col = 0; col < gridSize; ++col) {
            if (row == emptyRow && col == emptyCol) continue;
            Ref<PuzzlePiece> tile = makePiece(row, col);
            background->addChild(tile, 1);
            pieces.push_back(tile);
        }
    }
}

// Gives the board's lower-left corner in the background's space. The fallback works out the same
// point from the constants, so cell positions stay valid when the board node is absent, as after
// celebrate removes it.
Vec2 GameSlidingPuzzle::boardOrigin() const {
    Node* board = background ? background->getChildByTag(kBoardTag) : nullptr;
    if (!board)
        return {kBoardAt.x - cellSize.width * 1.5f,
                winSize.height - kBoardAt.y - cellSize.height * 1.5f};
    const Size size = board->getContentSize();
    return board->getPosition() - Vec2{size.width / 2, size.height / 2};
}

// Rows count downward while y runs upward, hence the flipped row: in a grid of 3, row 0 is centred
// 2.5 cells above the origin and row 2 half a cell above it.
Vec2 GameSlidingPuzzle::getPiecePosition(int row, int col) const {
    const Vec2 origin = boardOrigin();
    return {
        origin.x + cellSize.width * static_cast<float>(col) + cellSize.width / 2,
        origin.y + cellSize.height / 2 + cellSize.height * static_cast<float>(gridSize - 1 - row)};
}

// The full picture inside the tile lies exactly over the whole board; only the part over the
// tile is kept, since eight whole pictures cost a software rasteriser dearly every frame.
Ref<PuzzlePiece> GameSlidingPuzzle::makePiece(int row, int col) {
    const Size cell = cellSize;
    auto mask = Sprite::create(gamePath + "box.jpg");
    // The substitute width of 10 prevents a division by zero when the mask image has no size.
    const float maskWidth = mask->getContentSize().width > 0 ? mask->getContentSize().width : 10;
    mask->setScale(cell.width / maskWidth);
    mask->setPosition(cell.width / 2, cell.height / 2);

    auto tile = make<PuzzlePiece>();
    tile->setStencil(mask);
    tile->setAnchorPoint({0.5f, 0.5f});
    tile->setContentSize(cell);
    tile->setPosition(getPiecePosition(row, col));
    tile->row = row;
    tile->col = col;
    // The same rule as setMoveEnable, written for the starting empty cell, so the first scramble
    // move has candidates before setMoveEnable has ever run.
    tile->canMove = row == gridSize - 1 || col == gridSize - 1;
    tile->shuffleMoves = 0;
    tile->number = row * gridSize + col + 1;
    tile->setInverted(false);
    tile->setAlphaThreshold(0);

    auto picture = Sprite::create(shownFullPicture);
    const Size full = picture->getContentSize();
    const Vec2 origin = boardOrigin();
    const Vec2 boardCentre = origin + Vec2{cell.width * 1.5f, cell.height * 1.5f};
    const Vec2 tileCorner = tile->getPosition() - Vec2{cell.width / 2, cell.height / 2};
    // The picture's lower-left corner in the tile's space, then the tile's rectangle in the
    // texture (whose y runs down from the top), less a thin rim where the white board shows
    // through: the tiles stand apart like the pieces of a toy.
    const Vec2 corner = boardCentre - tileCorner - Vec2{full.width / 2, full.height / 2};
    if (full.width > 0 && full.height > 0) {
        const float gap = kTileGap;
        // With cells of 160 and a 480 x 480 picture, the tile at row 2, column 1 has corner (-160,
        // 0), so its rectangle starts at x = 1.5 + 160 = 161.5 and y = 0 + 480 - 160 + 1.5 = 321.5
        // and measures 157 x 157.
        picture->setTextureRect({{gap - corner.x, corner.y + full.height - cell.height + gap},
                                 {cell.width - 2 * gap, cell.height - 2 * gap}});
        // Centring the trimmed picture spreads the rim evenly, 1.5 on each side, which makes a 3
        // wide line between neighbouring tiles.
        picture->setPosition(cell.width / 2, cell.height / 2);
    }
    tile->addChild(picture);

    auto label = Label::createWithTTF(std::to_string(tile->number), "myfont.ttf", 38);
    label->setTextColor(Color4B{255, 255, 255, 255});
    label->enableOutline(Color4B{0, 0, 0, 255}, 5);
    label->setAnchorPoint({1, 1});
    label->setPosition(cell.width - kNumberMargin, cell.height - kNumberMargin);
    tile->addChild(label, 1, kNumberTag);
    return tile;
}

// --- the scramble ---

void GameSlidingPuzzle::sufflePiece() {
    // One call makes one move and books the next. A tile qualifies if it is beside the empty cell,
    // was not the last to move (that would only undo the step) and has made fewer than 6 scramble
    // moves. Eight tiles with 6 moves each bound the scramble at 48 moves, so it must end, often
    // earlier when the neighbours are used up.
    std::vector<size_t> candidates;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const PuzzlePiece& tile = *pieces[i];
        // Straight neighbours are at distance 1, diagonal ones at about 1.41 and the next in line
        // at 2, so the limit of 1.1 lets through only tiles that can slide one cell.
        const float distance =
            Vec2(static_cast<float>(tile.row), static_cast<float>(tile.col))
                .distance({static_cast<float>(emptyRow), static_cast<float>(emptyCol)});
        if (tile.canMove && tile.shuffleMoves < 2 * gridSize &&
            static_cast<int>(i) != lastMovedIndex && distance <= 1.1f)
            candidates.push_back(i);
    }
    if (candidates.empty()) {
        callBack(nullptr, ScrambleOver);
        return;
    }
    size_t chosen = candidates.back();
    const size_t n = candidates.size();
    // Gives each candidate the same chance. With three, the first is taken with 1/3, the second
    // with 2/3 * 1/2 = 1/3 and the third with what remains; the last round divides by 1 and always
    // hits.
    for (size_t k = 0; k < n; ++k) {
        if (std::rand() % static_cast<int>(n - k) == 0) {
            chosen = candidates[k];
            break;
        }
    }
    PuzzlePiece& tile = *pieces[chosen];
    // The old cell is saved before moveTile overwrites it, because it becomes the new empty cell.
    const int oldRow = tile.row, oldCol = tile.col;
    moveTile(tile, emptyRow, emptyCol);
    emptyRow = oldRow;
    emptyCol = oldCol;
    ++tile.shuffleMoves;
    lastMovedIndex = tile.number - 1;

    playEffect(gamePath + "snd_piece_move.mp3", false);
    // The grid state has already changed and only the picture slides now. setMoveEnable must run
    // before the next sufflePiece, which reads the canMove flags it refreshes.
    tile.runAction(
        Sequence::create(MoveTo::create(kShuffleMoveSeconds, getPiecePosition(tile.row, tile.col)),
                         CallFunc::create([this] { setMoveEnable(); }),
                         CallFunc::create([this] { sufflePiece(); })));
}

// Comparing home before and after the change keeps correctCount exact without a recount: leaving
// home takes one off, arriving adds one, and any other move leaves it alone. Cell changes must
// therefore go through here.
void GameSlidingPuzzle::moveTile(PuzzlePiece& tile, int row, int col) {
    const bool wasHome = tile.isHome(gridSize);
    tile.row = row;
    tile.col = col;
    if (tile.isHome(gridSize)) ++correctCount;
    if (wasHome) --correctCount;
}

void GameSlidingPuzzle::setMoveEnable() {
    for (const Ref<PuzzlePiece>& tile : pieces)
        tile->canMove = tile->row == emptyRow || tile->col == emptyCol;
}

// --- taking and sliding tiles ---

std::vector<Ref<PuzzlePiece>> GameSlidingPuzzle::getMovePieces(PuzzlePiece* touched) {
    // Expects a tile with canMove set, so one outside the empty cell's row shares its column. With
    // the empty cell at (2,2) and a touch on (2,0), the direction is Right, columns 0 to 2 are
    // searched and the tiles at columns 0 and 1 form the group.
    const bool inRow = touched->row == emptyRow;
    if (inRow)
        moveDirection = touched->col <= emptyCol ? Right : Left;
    else
        moveDirection = touched->row <= emptyRow ? Down : Up;

    const int from = inRow ? std::min(touched->col, emptyCol) : std::min(touched->row, emptyRow);
    const int to = inRow ? std::max(touched->col, emptyCol) : std::max(touched->row, emptyRow);
    std::vector<Ref<PuzzlePiece>> group;
    for (int cell = from; cell <= to; ++cell) {
        for (const Ref<PuzzlePiece>& tile : pieces) {
            const bool onCell = inRow ? (tile->row == emptyRow && tile->col == cell)
                                      : (tile->col == emptyCol && tile->row == cell);
            if (tile->canMove && onCell) group.push_back(tile);
        }
    }
    // The empty cell moves to the touched tile as soon as the group is taken, before any tile has
    // changed cell. dropGroup completes the exchange; putBackHeldGroup reverses it.
    emptyRow = touched->row;
    emptyCol = touched->col;
    return group;
}

PuzzlePiece* GameSlidingPuzzle::movableTileAt(const Vec2& point) const {
    if (!background) return nullptr;
    // Tile boxes are in the background's space, so the touch is converted through world space
    // before it is compared with them.
    const Vec2 local = background->convertToNodeSpace(convertToWorldSpace(point));
    const Size size = background->getContentSize();
    if (!Rect{{0, 0}, size}.containsPoint(local)) return nullptr;
    for (const Ref<PuzzlePiece>& tile : pieces) {
        if (tile->canMove && tile->getBoundingBox().containsPoint(local)) return tile.get();
    }
    return nullptr;
}

void GameSlidingPuzzle::playGame(int phase) {
    // Touches are ignored during the scramble and once the puzzle is solved or out of time.
    if (!playEnabled) return;
    if (phase == 0) {
        showEffect(touchPoint);
        if (PuzzlePiece* tile = movableTileAt(touchPoint)) {
            dragging = true;
            lastTouchPoint = touchPoint;
            movingPieces = getMovePieces(tile);
        }
    } else if (phase == 1) {
        if (dragging && !movingPieces.empty()) dragGroup();
    } else if (phase == 2) {
        if (!movingPieces.empty()) dropGroup();
    }
}

// The group follows the finger along its one-cell path only; a step that would leave the path
// is dropped whole, and movement across it never counts.
void GameSlidingPuzzle::dragGroup() {
    PuzzlePiece& first = *movingPieces.front();
    // A tile's row and column stay unchanged during a drag, so p0 is its own cell and p1 the next
    // one in the direction of travel. Across the path the two coincide, so a sideways step falls
    // outside the range and becomes 0. All the tiles shift by the same amount, so checking the
    // first is enough.
    const Vec2 p0 = getPiecePosition(first.row, first.col);
    const Vec2 p1 = p0 + Vec2{cellSize.width * static_cast<float>(kColStep[moveDirection]),
                              -cellSize.height * static_cast<float>(kRowStep[moveDirection])};
    const Vec2 delta = touchPoint - lastTouchPoint;
    const Vec2 at = first.getPosition();
    const auto within = [](float value, float a, float b) {
        return value >= std::min(a, b) && value <= std::max(a, b);
    };
    const float dx = within(at.x + delta.x, p0.x, p1.x) ? delta.x : 0;
    const float dy = within(at.y + delta.y, p0.y, p1.y) ? delta.y : 0;
    for (const Ref<PuzzlePiece>& tile : movingPieces)
        tile->setPosition(tile->getPosition() + Vec2{dx, dy});
    // Updated even when the step was dropped, so overshoot is not made up: a tile 150 along a 160
    // path ignores a step of 20, and a following step of -20 takes it to 130.
    lastTouchPoint = touchPoint;
}

// On lifting the finger (a tap counts) the group moves one cell toward the empty cell.
void GameSlidingPuzzle::dropGroup() {
    playEffect(gamePath + "snd_piece_move.mp3", false);
    dragging = false;
    // The distance dragged does not matter: each tile advances one cell in the grid and snaps to
    // that cell's exact centre, which also clears any partial offset.
    for (const Ref<PuzzlePiece>& tile : movingPieces) {
        moveTile(*tile, tile->row + kRowStep[moveDirection], tile->col + kColStep[moveDirection]);
        tile->setPosition(getPiecePosition(tile->row, tile->col));
    }
    // With all 8 tiles home the empty cell must be the bottom right one, so it needs no test of
    // its own. Otherwise the canMove flags are renewed for the new empty cell.
    if (correctCount == gridSize * gridSize - 1) {
        playEnabled = false;
        callBack(nullptr, Solved);
    } else {
        setMoveEnable();
    }
    movingPieces.clear();
}

// --- timed steps ---

void GameSlidingPuzzle::callBack(Node* /*node*/, int step) {
    switch (step) {
        case ScrambleOver:
            startTimer();
            break;
        case HalfTime:
            playEffect(gamePath + "snd_time.mp3", false);
            playLoop("2");
            break;
        case AlarmTime:
            startAlarm();
            break;
        case TimeUp:
            timeIsUp();
            break;
        case Solved:
            celebrate();
            break;
        case PictureAlive:
            pictureSkeleton->setAnimation(0, "1", true);
            // This takes the tiles off the screen only; the pieces list holds its references until
            // restartPuzzle clears it.
            for (const Ref<PuzzlePiece>& tile : pieces)
                tile->removeFromParent();
            prefetchNextPuzzle();
            runAction(after(3.0f, [this] { callBack(nullptr, NextAfterSolved); }));
            break;
        case NextAfterSolved:
            restartPuzzle(true);
            break;
        default:
            break;
    }
}

void GameSlidingPuzzle::startTimer() {
    clockIcon->runAction(
        RepeatForever::create(Sequence::create(wobble(), DelayTime::create(0.8f))));
    characterSkeleton->setAnimation(0, "1", true);
    const auto step = [this](int number) {
        return CallFunc::create([this, number] { callBack(nullptr, number); });
    };
    // The three stretches take 60, 48 and 12 s of the 120 and run the bar from 100 to 58, 22.4 and
    // 16 percent, so time is up while some of the bar still shows. Each step fires when its
    // stretch ends.
    timerBar->runAction(Sequence::create(ProgressTo::create(timeLimit * 0.5f, 58), step(HalfTime),
                                         ProgressTo::create(timeLimit * 0.4f, 22.4f),
                                         step(AlarmTime), ProgressTo::create(timeLimit * 0.1f, 16),
                                         step(TimeUp)));
    playEnabled = true;
    // The greeting and the narration a second later play for the first puzzle of the scene only;
    // init sets the flag again.
    if (firstStart) {
        firstStart = false;
        playEffect(gamePath + "snd_tollin_smile.mp3", false);
        runAction(after(1.0f, [this] { playEffect(gamePath + "narr_01.mp3", false); }));
    }
}

void GameSlidingPuzzle::playLoop(const char* animation) {
    // Returning to the set-up pose first keeps parts posed by the previous animation from carrying
    // over into the new one.
    characterSkeleton->setToSetupPose();
    characterSkeleton->setAnimation(0, animation, true);
}

void GameSlidingPuzzle::startAlarm() {
    // The sound loops until it is stopped, so its id is kept for stopAlarm; with sound switched
    // off the invalid id marks that nothing is playing.
    alarmSoundId = Util::getInstance()->isBackSound
                       ? AudioEngine::play2d(gamePath + "snd_alarm.mp3", true, 1.0f)
                       : AudioEngine::kInvalidId;
    // The slow tick must end before the alarm's motion starts, or two actions would turn the clock
    // at once. It may stop in mid-swing, hence the reset to 0.
    clockIcon->stopAllActions();
    clockIcon->setRotation(0);
    // The jump has no net offset and lasts 1 s while the wobble takes 0.2 s, so the clock shakes
    // at the start of each hop and lands where it began.
    clockIcon->runAction(
        RepeatForever::create(Spawn::create(JumpBy::create(1.0f, {0, 0}, 10, 1), wobble())));
}

void GameSlidingPuzzle::stopAlarm() {
    if (alarmSoundId != AudioEngine::kInvalidId) AudioEngine::stop(alarmSoundId);
    // Forgetting the id makes a repeated call harmless, as when a puzzle is solved before the
    // alarm has started.
    alarmSoundId = AudioEngine::kInvalidId;
}

void GameSlidingPuzzle::timeIsUp() {
    // Play is closed before the held group is put back, so a finger still on the screen can no
    // longer drag or drop it.
    playEnabled = false;
    putBackHeldGroup();
    stopAlarm();
    clockIcon->stopAllActions();
    clockIcon->setPosition(clockHome());
    clockIcon->setRotation(0);
    playLoop("4");
    playEffect(gamePath + "snd_tollin_fail.mp3", false);
    prefetchNextPuzzle();
    runAction(after(3.0f, [this] { restartPuzzle(false); }));
}

// The background is drawn at random when the puzzle is built, so only these two go ahead.
void GameSlidingPuzzle::prefetchNextPuzzle() {
    // Steps and wraps just as restartPuzzle does, so the theme loaded ahead is the one shown next.
    const int next = (themeIndex + 1) % static_cast<int>(themes.size());
    if (next == themeIndex) return;  // the same pictures, freed and loaded again
    TextureCache* cache = TextureCache::getInstance();
    cache->addImage(fullPictureFile(next));
    cache->addImage(gamePath + themes[static_cast<size_t>(next)] + ".png");
}

// A group still under the finger when play stops goes back to its own cells, and the empty
// cell, which moved to the touched tile when the group was taken, is the free cell again.
void GameSlidingPuzzle::putBackHeldGroup() {
    dragging = false;
    if (movingPieces.empty()) return;
    movingPieces.clear();
    std::vector<bool> taken(static_cast<size_t>(gridSize * gridSize), false);
    for (const Ref<PuzzlePiece>& tile : pieces) {
        // Only dropGroup changes the cells of a dragged group, so each tile's row and column still
        // name the place it was taken from.
        tile->setPosition(getPiecePosition(tile->row, tile->col));
        taken[static_cast<size_t>(tile->row * gridSize + tile->col)] = true;
    }
    // Eight tiles on nine cells leave one flag false. If that is cell 5, the empty cell is row 5 /
    // 3 = 1, column 5 % 3 = 2.
    const auto free = std::find(taken.begin(), taken.end(), false);
    const int cell = static_cast<int>(free - taken.begin());
    emptyRow = cell / gridSize;
    emptyCol = cell % gridSize;
}

void GameSlidingPuzzle::celebrate() {
    stopAlarm();
    clockIcon->stopAllActions();
    clockIcon->setPosition(clockHome());
    // Stopping the bar also cancels the half-time, alarm and time-up steps still waiting in its
    // sequence, which would otherwise fire on a solved puzzle.
    timerBar->stopAllActions();
    playLoop("3");
    playEffect(gamePath + "snd_tollin_success.mp3", false);
    runAction(after(0.5f, [this] { playEffect(gamePath + "snd_success.mp3", false); }));
    // Shown while the board still hides it, the picture emerges as the board fades. The fade and
    // the wait for PictureAlive both last 1 s, so it starts moving when it is uncovered.
    pictureSkeleton->setVisible(true);
    if (Node* board = background->getChildByTag(kBoardTag))
        board->runAction(Sequence::create(FadeOut::create(1.0f), RemoveSelf::create()));
    for (const Ref<PuzzlePiece>& tile : pieces) {
        if (Node* number = tile->getChildByTag(kNumberTag))
            number->runAction(FadeOut::create(1.0f));
    }
    runAction(after(1.0f, [this] { callBack(nullptr, PictureAlive); }));
}

void GameSlidingPuzzle::restartPuzzle(bool success) {
    pieces.clear();
    movingPieces.clear();
    themeIndex = (themeIndex + 1) % static_cast<int>(themes.size());
    // Kept in a local because gameBegin replaces background with the new puzzle's, while the old
    // node still has to fade or be removed.
    Node* old = background;
    if (success) {
        fadeAwayAbove(*old);
        gameBegin();
        return;
    }
    playEffect(gamePath + "snd_replay.mp3", false);
    // The 1 s delay matches the black layer's fade-in, so the old puzzle goes when the screen is
    // dark.
    old->runAction(Sequence::create(DelayTime::create(1.0f), RemoveSelf::create()));
    auto black = LayerColor::create(Color4B{0, 0, 0, 255}, winSize.width, winSize.height);
    black->setOpacity(0);
    addChild(black, kBlackFadeZ);
    // The new puzzle is built at full black and then revealed as the layer fades out and removes
    // itself.
    black->runAction(Sequence::create(FadeIn::create(1.0f),
                                      CallFunc::create([this] { gameBegin(); }),
                                      FadeOut::create(1.0f), RemoveSelf::create()));
}
