#pragma once
// The 3 x 3 sliding puzzle against the clock. A theme picture is cut into eight numbered tiles
// with the bottom right cell empty; the game scrambles them itself with legal moves, so every
// position it leaves can be solved. Then a 120 s timer runs down while the child slides a tile
// (and every tile between it and the empty cell) one cell along its row or column. A kitten
// beside the board follows the timer. A solved picture comes alive; either way, solved or out
// of time, the next of 19 shuffled themes follows, forever.

#include <string>
#include <vector>

#include "Classes/games/PhasedTouchGame.h"
#include "Classes/games/PuzzlePiece.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"

class GameSlidingPuzzle : public PhasedTouchGame {
  public:
    enum Direction { Up = 0, Down = 1, Left = 2, Right = 3 };
    // The timed steps of callBack.
    enum Step {
        HalfTime = 0,
        TimeUp = 1,
        ScrambleOver = 3,
        Solved = 5,
        PictureAlive = 6,
        NextAfterSolved = 7,
        AlarmTime = 9
    };
    static constexpr int kBoardTag = 123;
    static constexpr int kNumberTag = 100;
    static constexpr int kBackgroundCount = 10;
    static constexpr int kMaxShuffleMoves = 6;  // per tile, twice the grid size
    static constexpr float kShuffleMoveSeconds = 0.05f;

    static engine::Ref<engine::Scene> createScene();

    bool init() override;
    void directPlay() override;
    void gameBegin() override;  // frees the last puzzle's pictures, builds the next one

    void addInfo() override;  // sprite sheet and the shuffled theme list
    void initGame();
    void makeBg();
    void sufflePiece();    // one scramble move, or the start of play when none is left
    void setMoveEnable();  // canMove = in the empty cell's row or column
    std::vector<engine::Ref<PuzzlePiece>> getMovePieces(PuzzlePiece* touched);
    void playGame(int phase) override;  // 0 began, 1 moved, 2 ended
    void callBack(engine::Node* node, int step);
    void restartPuzzle(bool success);
    void prefetchNextPuzzle();  // its picture and character decode during the wait before it
    engine::Vec2 getPiecePosition(int row, int col) const;  // a cell's centre

    std::string fullPictureFile(int theme) const;  // "<gamePath><theme>_full.jpg"

    // --- puzzle state ---
    engine::Vec2 lastTouchPoint;  // at the previous drag step
    engine::Size cellSize;
    float timeLimit = 120;
    bool dragging = false;
    bool firstStart = true;
    int gridSize = 3;
    int alarmSoundId = -1;
    int emptyRow = 2, emptyCol = 2;
    int correctCount = 8;
    int lastMovedIndex = -1;
    int themeIndex = 0;
    std::string backgroundFile;
    int moveDirection = Up;
    engine::SkeletonAnimation* characterSkeleton = nullptr;
    engine::SkeletonAnimation* pictureSkeleton = nullptr;
    engine::Sprite* background = nullptr;  // every node of the puzzle hangs below it
    engine::Sprite* clockIcon = nullptr;
    engine::ProgressTimer* timerBar = nullptr;
    std::vector<engine::Ref<PuzzlePiece>> pieces;  // index = number - 1
    std::vector<engine::Ref<PuzzlePiece>> movingPieces;
    std::vector<std::string> themes;  // play order

  private:
    void addPreviewAndCharacter();
    void addTimer();
    void addBoard();
    engine::Ref<PuzzlePiece> makePiece(int row, int col);
    engine::Vec2 boardOrigin() const;
    PuzzlePiece* movableTileAt(const engine::Vec2& point) const;
    void dragGroup();
    void dropGroup();
    void moveTile(PuzzlePiece& tile, int row, int col);  // keeps correctCount
    void startTimer();
    void stopAlarm();
    void playLoop(const char* animation);  // the character, from its set-up pose
    engine::Vec2 clockHome() const;
    void startAlarm();
    void celebrate();
    void timeIsUp();
    void putBackHeldGroup();

    std::string shownFullPicture;  // of the puzzle on screen, "" before the first
    std::string shownTheme;
};
