#pragma once
// The nine-piece jigsaw. A board on the right shows the outline of a picture cut into nine
// pieces; a scrolling tray on the left holds the pieces, tilted and shrunk. A piece dragged out
// of the tray grows to full size under the finger and snaps into place once the finger is
// within 30 points of its target. When all nine are placed the pieces fade, the animated
// picture plays, and 3 s later the next of 19 shuffled themes fades in, forever.

#include <string>
#include <vector>

#include "Classes/games/PhasedTouchGame.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TableView.h"
#include "engine/scene/TableViewDataSource.h"
#include "engine/scene/TableViewDelegate.h"

class GameJigsawPuzzle : public PhasedTouchGame,
                         public engine::TableViewDataSource,
                         public engine::TableViewDelegate {
  public:
    static constexpr int kPieceCount = 9;
    static constexpr int kGuideTag = 999;        // the board's outline, removed when solved
    static constexpr float kCellHeight = 140;    // one tray cell
    static constexpr float kSnapDistance = 30;   // half the side of the snap square
    static constexpr float kReturnSpeed = 5000;  // points per second of a dropped piece

    static engine::Ref<engine::Scene> createScene();

    bool init() override;
    void directPlay() override;  // narration after 1 s; builds the first puzzle at once
    void gameBegin() override;   // frees the last puzzle's pictures, builds the next one

    void addInfo() override;            // sprite sheet and the shuffled theme list
    void initGame();                    // resets the puzzle state, draws the background
    void makeBg();                      // every node of one puzzle
    void playGame(int phase) override;  // 0 began, 1 moved, 2 ended
    void callBackWithNo(int step);      // 0: 0.5 s after a snap, 1: the success animation
    void restartPuzzle();               // next theme; the old puzzle fades out above the new one
    void prefetchNextTheme();           // its full picture and atlas page start decoding meanwhile

    // Table view data source and delegate: the tray shows trayPieces, one per cell.
    engine::Size tableCellSizeForIndex(engine::TableView* table, ptrdiff_t idx) override;
    engine::Ref<engine::TableViewCell> tableCellAtIndex(engine::TableView* table,
                                                        ptrdiff_t idx) override;
    ptrdiff_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::TableView* table) override;

    std::string fullPictureFile(int theme) const;  // "<gamePath><theme>_full.jpg"

    // --- puzzle state ---
    engine::Size cellSize;              // width of the tray background, kCellHeight
    engine::Vec2 targets[kPieceCount];  // where piece n + 1 belongs, in layer coordinates
    engine::Vec2 dragStart;
    int selectedIndex = -1;  // index in trayPieces of the piece held, -1 none
    int placedCount = 0;
    int themeIndex = 0;
    std::string backgroundFile;
    engine::Node* background = nullptr;  // every node of the puzzle hangs below it
    engine::TableView* trayView = nullptr;
    engine::SkeletonAnimation* pictureSkeleton = nullptr;
    std::vector<engine::Ref<engine::Sprite>> boardPieces;  // index = piece number - 1
    std::vector<engine::Ref<engine::Sprite>> trayPieces;   // in tray order, tag = piece - 1
    std::vector<std::string> themes;                       // play order

  private:
    engine::Ref<engine::Sprite> makePiece(int number) const;
    void addTargets(engine::Node* board);
    void addTray();
    void scatterTrayPieces();
    void pickPiece(int index);
    void dragPiece();
    void snapPiece(int pieceTag);
    void returnPiece();
    engine::Sprite* heldPiece() const;
    void keepTrayInLimits();
    void finishPuzzle();
    int trayIndexAt(const engine::Vec2& point) const;

    std::string shownFullPicture;  // the full picture of the puzzle on screen, "" before the first
    bool finishing = false;        // the solved puzzle's fade has started
};
