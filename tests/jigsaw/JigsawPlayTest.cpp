// The jigsaw played through touches on the generated content: themes, picking from the tray,
// snapping, dropping, the end of a puzzle and the next one.

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "JigsawFixture.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "engine/scene/ClippingNode.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

namespace {
// Plays whole jigsaw puzzles headless by injecting touches and stepping a simulated clock, then
// checks the game's own fields, the texture cache and the recorded audio. A test starts the game,
// finds a tray piece in sight, drags it with the fixture's helpers and steps past the moment of
// interest. Timing rules are tested by bracketing: one check just before the expected moment and
// one just after. Tray indexes shift as pieces are placed while a tag stays with its piece, so the
// tag has to be read before the drop that places it.
constexpr int kFramesPerSecond = 60;

// The full picture a piece shows (the sprite inside its clipping node).
std::string pictureOf(Sprite* piece) {
    // Gives the file name of the first sprite found inside a clipping node, or an empty string
    // when the piece has none, so comparing the result with a real file name fails rather than
    // crashes.
    for (const Ref<Node>& child : piece->getChildren()) {
        if (auto* clip = dynamic_cast<ClippingNode*>(child.get())) {
            for (const Ref<Node>& inner : clip->getChildren())
                if (auto* picture = dynamic_cast<Sprite*>(inner.get()))
                    return picture->getFileName();
        }
    }
    return "";
}

// Looks the key up without loading the file, so asking cannot itself put a texture into the cache
// and spoil a later check.
bool cached(const std::string& file) {
    return TextureCache::getInstance()->getTextureForKey(file) != nullptr;
}
}  // namespace

class JigsawPlayTest : public JigsawFixture {
  protected:
    // Backgrounds on the game layer: the puzzle's own and, while it fades, the last one.
    int backgroundsOnLayer() const {
        // Counts direct children of the layer whose image lies under the game's own path; other
        // nodes on the layer, such as effects that are not sprites, do not count.
        int count = 0;
        for (const Ref<Node>& child : game->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child.get());
            if (sprite && sprite->getFileName().starts_with(game->gamePath)) ++count;
        }
        return count;
    }

    // Places all pieces but the last, which is then dragged onto its target without waiting.
    void solveAllButSnapLastNow() {
        // A fatal assertion inside placePiece leaves that helper alone, so the loop has to look
        // for the failure itself or it would go on with a broken tray.
        while (game->trayPieces.size() > 1) {
            placePiece(firstIndexInSight());
            if (HasFatalFailure()) return;
        }
        const Vec2 target = game->targets[tagAt(0)];
        ASSERT_TRUE(pick(0));
        h.move(0, target);
        // The count is already full after the move, before the finger lifts: the snap belongs to
        // the drag and not to the release. Callers can therefore time the end of the puzzle from
        // the return of this helper.
        ASSERT_EQ(game->placedCount, GameJigsawPuzzle::kPieceCount);
        h.up(0, target);
    }

    // Frames from now until the game layer shows a new background, at most `limit`.
    int framesUntilNewBackground(int limit) {
        // The old node serves as an address to compare with and is never dereferenced, so it does
        // not matter if the game destroys it meanwhile. The result counts from 1, and -1 means the
        // limit ran out.
        Node* old = game->background;
        for (int frame = 1; frame <= limit; ++frame) {
            h.frames(1);
            if (game->background != old) return frame;
        }
        return -1;
    }
};

TEST_F(JigsawPlayTest, ThePuzzleIsReadyAtOnceWhileTheNarrationWaitsASecond) {
    start();
    EXPECT_TRUE(game->isPlaying);
    EXPECT_TRUE(game->playEnabled);
    EXPECT_EQ(game->trayPieces.size(), 9u);
    EXPECT_EQ(game->boardPieces.size(), 9u);
    EXPECT_GE(firstIndexInSight(), 0);
    // The two steps add up to 0.9 s and then 1.1 s, one on either side of the one second wait.
    h.step(0.9f);
    EXPECT_FALSE(played(game->gamePath + "narr_01.mp3"));
    h.step(0.2f);
    EXPECT_TRUE(played(game->gamePath + "narr_01.mp3"));
}

TEST_F(JigsawPlayTest, ThemesAreNineteenShuffledNamesThatWrapRound) {
    start();
    std::vector<std::string> built = {"castle_1",    "castle_2",    "castle_3",    "castle_4",
                                      "castle_5",    "castle_6",    "halloween_1", "halloween_2",
                                      "halloween_3", "halloween_4", "halloween_5", "magic_1",
                                      "magic_2",     "magic_3",     "magic_4",     "space_1",
                                      "space_2",     "space_3",     "space_4"};
    ASSERT_EQ(game->themes.size(), 19u);
    EXPECT_NE(game->themes, built) << "the list is played shuffled";
    // Sorting copies of both lists compares their contents whatever the shuffle did, and leaves
    // the game's own order alone for the checks below.
    std::vector<std::string> sorted = game->themes;
    std::sort(sorted.begin(), sorted.end());
    std::sort(built.begin(), built.end());
    EXPECT_EQ(sorted, built);

    // Twenty puzzles: every theme once in list order, then the first again. Each new puzzle
    // frees the last one's full picture, also across the wrap.
    std::vector<std::string> shown;
    for (int puzzle = 0; puzzle < 20; ++puzzle) {
        std::string picture = pictureOf(game->boardPieces[0].get());
        shown.push_back(picture);
        // The index wraps by remainder: puzzle 18 shows the last theme, and puzzle 19 gives 19 %
        // 19 = 0, the first one again.
        EXPECT_EQ(picture, game->fullPictureFile(puzzle % 19));
        // One index serves both lists because nothing has been placed yet, so the tray still holds
        // as many pieces as the board.
        for (size_t i = 0; i < game->boardPieces.size(); ++i) {
            EXPECT_EQ(pictureOf(game->boardPieces[i].get()), picture);
            EXPECT_EQ(pictureOf(game->trayPieces[i].get()), picture);
        }
        if (puzzle > 0) {
            EXPECT_FALSE(cached(shown[static_cast<size_t>(puzzle - 1)])) << puzzle;
        }
        // Restarting directly skips solving the puzzle. The 1.1 s lets the old background fade out
        // and go before the next round looks at the cache.
        game->restartPuzzle();
        h.step(1.1f);
    }
    // Twenty restarts from theme 0 end at 20 % 19 = 1, since the loop also restarts after its last
    // check.
    EXPECT_EQ(game->themeIndex, 1);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.begin() + 19).size(), 19u);
    EXPECT_EQ(shown[19], shown[0]);
}

// One state of the tray to pick from. Pieces are placed first and the tray is scrolled afterwards,
// because placing shortens the list and so changes how far it can scroll.
struct TrayScenario {
    const char* name;
    int snapsFirst;      // pieces placed before the check
    float scrollTo = 1;  // content offset between the top end (1) and the bottom end (0)
};

// GoogleTest finds this by overload and prints the name in failure messages instead of the raw
// bytes of the struct.
void PrintTo(const TrayScenario& s, std::ostream* os) {
    *os << s.name;
}

class JigsawTrayPickTest : public JigsawPlayTest,
                           public ::testing::WithParamInterface<TrayScenario> {};

// Guards the match between what a cell shows and what a touch on it picks, after scrolling and
// after removals have shifted the indexes.
TEST_P(JigsawTrayPickTest, ADragFromEachCellInSightPicksThatCellsPiece) {
    start();
    for (int i = 0; i < GetParam().snapsFirst; ++i) {
        placePiece(firstIndexInSight());
        ASSERT_FALSE(HasFatalFailure());
    }
    TableView* tray = game->trayView;
    float lowest = tray->minContainerOffset().y, highest = tray->maxContainerOffset().y;
    // Interpolates between the two ends. With a lowest offset of -600 and a highest of 0, a
    // scrollTo of 1 gives -600, 0.5 gives -300 and 0 gives 0.
    tray->setContentOffset({0, highest + (lowest - highest) * GetParam().scrollTo});

    std::vector<int> inSight;
    for (size_t i = 0; i < game->trayPieces.size(); ++i)
        if (trayPieceOnScreen(static_cast<int>(i))) inSight.push_back(static_cast<int>(i));
    // The expected number shrinks with the tray: after eight snaps one piece is left, so one in
    // sight is enough, while after six all three must show.
    ASSERT_GE(inSight.size(), std::min<size_t>(3, game->trayPieces.size()))
        << "the tray must show its pieces";

    // The indexes gathered above stay valid throughout, because a piece dropped where it was
    // picked returns to the tray and shifts nothing.
    for (int index : inSight) {
        Vec2 at = *trayPieceOnScreen(index);
        Sprite* trayPiece = game->trayPieces[static_cast<size_t>(index)].get();
        h.down(0, at);
        ASSERT_EQ(game->selectedIndex, index);
        // Board pieces are looked up by tag and tray pieces by position. After a few snaps the two
        // numbers differ, so the tray index must not be used on the board list.
        Sprite* held = boardPiece(tagAt(index));
        EXPECT_TRUE(held->isVisible());
        EXPECT_FALSE(trayPiece->isVisible());
        // The centre of the piece goes to the finger itself; no offset is kept from the point
        // where the piece was grabbed.
        EXPECT_EQ(held->getPosition(), game->convertToNodeSpace(at));
        h.up(0, at);  // dropped where it was picked: home at once
        h.step(0.15f);
        EXPECT_FALSE(held->isVisible());
        EXPECT_TRUE(trayPiece->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, JigsawTrayPickTest,
                         ::testing::Values(TrayScenario{"AtStart", 0},
                                           TrayScenario{"ScrolledToTheBottom", 0, 0.0f},
                                           TrayScenario{"ScrolledHalfWay", 0, 0.5f},
                                           TrayScenario{"AfterThreeSnaps", 3},
                                           TrayScenario{"AfterSixSnapsScrolledDown", 6, 0.0f},
                                           TrayScenario{"AfterEightSnaps", 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JigsawPlayTest, ASecondFingerNeverMovesAPiece) {
    start();
    const int held = firstIndexInSight();
    const Vec2 at = *trayPieceOnScreen(held);
    ASSERT_TRUE(pick(held));
    Sprite* piece = boardPiece(tagAt(held));
    const Vec2 heldAt = piece->getPosition();

    // While the first finger holds a piece, a second one on another piece and onto the
    // held piece's target picks nothing and moves nothing.
    int other = -1;
    // The loop has no break, so it ends with the last other piece in sight.
    for (size_t i = 0; i < game->trayPieces.size(); ++i)
        if (static_cast<int>(i) != held && trayPieceOnScreen(static_cast<int>(i)))
            other = static_cast<int>(i);
    ASSERT_GE(other, 0);
    // The wait gets the second touch past the debounce, so what refuses it must be the piece
    // already held.
    h.step(0.15f);
    h.down(1, *trayPieceOnScreen(other));
    // The second finger goes to the held piece's own target, the one spot where following the
    // wrong finger would also cause a snap.
    h.move(1, game->targets[tagAt(held)]);
    h.up(1, game->targets[tagAt(held)]);
    EXPECT_EQ(game->selectedIndex, held);
    EXPECT_EQ(piece->getPosition(), heldAt);
    EXPECT_EQ(game->placedCount, 0);
    // The first finger lets go where it picked, which sends the piece home and leaves the tray
    // complete for the second half of the test.
    h.up(0, at);
    h.step(0.15f);

    // A second finger on a piece while the first rests outside the tray picks nothing.
    h.down(0, {652, 307});
    h.step(0.15f);
    h.down(1, *trayPieceOnScreen(other));
    EXPECT_EQ(game->selectedIndex, -1);
    h.move(1, game->targets[tagAt(other)]);
    EXPECT_EQ(game->placedCount, 0);
    for (const auto& board : game->boardPieces)
        EXPECT_FALSE(board->isVisible());
}

TEST_F(JigsawPlayTest, ATouchOutsideTheTrayOnlyShowsTheEffect) {
    start();
    const std::vector<Vec2> outside = {{652, 307}, {game->targets[0]}, {20, 307}, {200, 600}};
    for (Vec2 at : outside) {
        // Effects of the previous touch may still be showing after the short wait, so the check
        // compares with a count taken just before this one.
        const int effects = touchEffects();
        // Forgets earlier sounds, so that a click found below could only come from this touch.
        h.audio().clear();
        h.down(0, at);
        EXPECT_EQ(touchEffects(), effects + 1) << at.x << "," << at.y;
        EXPECT_EQ(game->selectedIndex, -1);
        // Moving on to a real target would place a piece if the touch had secretly picked one up.
        h.move(0, game->targets[0]);
        h.up(0, game->targets[0]);
        EXPECT_EQ(game->placedCount, 0);
        EXPECT_TRUE(game->trayView->isTouchEnabled());
        for (const auto& board : game->boardPieces)
            EXPECT_FALSE(board->isVisible());
        EXPECT_FALSE(played(game->gamePath + "snd_click.mp3"));
        h.step(0.15f);
    }
    h.step(0.6f);
    EXPECT_EQ(touchEffects(), 0) << "the effects remove themselves";
}

// One drop position relative to a target and whether the piece should snap there.
struct SnapCase {
    Vec2 offset;     // from the target
    bool ownTarget;  // false: the target of another piece
    bool snaps;
};

void PrintTo(const SnapCase& c, std::ostream* os) {
    *os << "offset (" << c.offset.x << ", " << c.offset.y << ")"
        << (c.ownTarget ? " from its own target" : " from another piece's target");
}

class JigsawSnapTest : public JigsawPlayTest, public ::testing::WithParamInterface<SnapCase> {};

// The limit is 30 points on each axis, edge included. An offset of (-30, -30) snaps although it is
// about 42 points away in a straight line, while (30, 31) fails on y alone, so the area is a
// square and not a circle.
TEST_P(JigsawSnapTest, SnapsOnlyInsideTheSixtyPointSquareOfItsOwnTarget) {
    start();
    const int index = firstIndexInSight();
    const int tag = tagAt(index);
    // The remainder keeps the neighbour's number in range: tag 8 takes target 0.
    const Vec2 target = game->targets[GetParam().ownTarget ? tag : (tag + 1) % 9];
    ASSERT_TRUE(pick(index));
    // The finger stays down from here on, so the checks below see what the move alone did.
    h.move(0, target + GetParam().offset);
    Sprite* piece = boardPiece(tag);
    if (GetParam().snaps) {
        EXPECT_EQ(game->placedCount, 1);
        EXPECT_EQ(piece->getPosition(), game->targets[tag]);
        EXPECT_EQ(piece->getLocalZOrder(), 1);
        EXPECT_EQ(game->selectedIndex, -1);
        EXPECT_EQ(game->trayPieces.size(), 8u);
        for (const auto& left : game->trayPieces)
            EXPECT_NE(left->getTag(), tag);
    } else {
        EXPECT_EQ(game->placedCount, 0);
        // Without a snap the piece stays exactly under the finger, still held and still listed in
        // the tray.
        EXPECT_EQ(piece->getPosition(), target + GetParam().offset);
        EXPECT_EQ(game->selectedIndex, index);
        EXPECT_EQ(game->trayPieces.size(), 9u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, JigsawSnapTest,
    ::testing::Values(SnapCase{{0, 0}, true, true}, SnapCase{{30, 0}, true, true},
                      SnapCase{{-30, -30}, true, true}, SnapCase{{0, 30}, true, true},
                      SnapCase{{31, 0}, true, false}, SnapCase{{0, -31}, true, false},
                      SnapCase{{30, 31}, true, false}, SnapCase{{0, 0}, false, false}));

TEST_F(JigsawPlayTest, TheSnapSparklesAndSounds) {
    start();
    const int index = firstIndexInSight();
    const int tag = tagAt(index);
    ASSERT_TRUE(pick(index));
    // Cleared after the pick, so the sound found below comes from the snap.
    h.audio().clear();
    h.move(0, game->targets[tag]);
    EXPECT_TRUE(played("sound/ui_base_4.mp3"));
    Node* sparkle = nullptr;
    for (const Ref<Node>& child : game->background->getChildren())
        if (child->getLocalZOrder() == GameScene::kSparkleZ) sparkle = child.get();
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getPosition(), game->targets[tag]);
    EXPECT_EQ(sparkle->getContentSize(), (Size{100, 100}));
    h.step(1.9f);
    EXPECT_NE(sparkle->getParent(), nullptr);
    h.step(0.2f);
    // Searches the children instead of asking the sparkle pointer, because a node may be destroyed
    // as soon as its parent lets go of it.
    for (const Ref<Node>& child : game->background->getChildren())
        EXPECT_NE(child->getLocalZOrder(), GameScene::kSparkleZ) << "the sparkle goes after 2 s";
}

enum class Release { Up, Cancel };

// One way to end a drag away from the target, with the flight time worked out from the distance:
// 500 points at 5000 a second take 0.1 s, and 250 take 0.05 s.
struct DropCase {
    float distance;  // to the right of where the drag began
    Release release;
    float seconds;  // of the flight home
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.distance << " points, " << (c.release == Release::Up ? "let go" : "cancelled");
}

class JigsawDropTest : public JigsawPlayTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(JigsawDropTest, ADropElsewhereFliesHomeAtFiveThousandPointsASecond) {
    start();
    const int index = firstIndexInSight();
    const Vec2 from = *trayPieceOnScreen(index);
    const Vec2 to = from + Vec2{GetParam().distance, 0};
    Sprite* trayPiece = game->trayPieces[static_cast<size_t>(index)].get();
    Sprite* piece = boardPiece(tagAt(index));
    ASSERT_TRUE(pick(index));
    h.move(0, to);
    if (GetParam().release == Release::Up)
        h.up(0, to);
    else {
        // A cancelled touch is injected through the director and one frame is run by hand. It must
        // end the drag just as letting go does.
        h.director().injectTouchCancelled(0, to);
        h.frames(1);
    }
    EXPECT_EQ(game->selectedIndex, -1);
    EXPECT_TRUE(game->trayView->isTouchEnabled());

    // Adding a half before the cut to int rounds to the nearest frame, so a product a hair under 6
    // does not become 5.
    const int flightFrames = static_cast<int>(GetParam().seconds * kFramesPerSecond + 0.5f);
    // The checks lie around the landing with some slack: a flight of 6 frames is looked at after 4
    // and after 7, and one of 3 frames after 1 and after 4.
    h.frames(flightFrames - 2);
    EXPECT_TRUE(piece->isVisible()) << "still on its way";
    EXPECT_FALSE(trayPiece->isVisible());
    EXPECT_NE(piece->getPosition(), game->dragStart);
    h.frames(3);
    EXPECT_FALSE(piece->isVisible());
    EXPECT_EQ(piece->getPosition(), game->dragStart);
    EXPECT_TRUE(trayPiece->isVisible());
    EXPECT_EQ(game->placedCount, 0);
    EXPECT_EQ(game->trayPieces.size(), 9u);
}

INSTANTIATE_TEST_SUITE_P(Distances, JigsawDropTest,
                         ::testing::Values(DropCase{500, Release::Up, 0.1f},
                                           DropCase{250, Release::Up, 0.05f},
                                           DropCase{500, Release::Cancel, 0.1f}));

// Cells that leave the view or reload clean their contents up; the piece must still reappear.
TEST_F(JigsawPlayTest, APieceDroppedWhileItsCellScrollsAwayStillReappears) {
    start();
    const int index = firstIndexInSight();
    const Vec2 from = *trayPieceOnScreen(index);
    Sprite* trayPiece = game->trayPieces[static_cast<size_t>(index)].get();
    ASSERT_TRUE(pick(index));
    h.move(0, from + Vec2{500, 0});
    h.up(0, from + Vec2{500, 0});
    TableView* tray = game->trayView;
    const Vec2 shown = tray->getContentOffset();
    // Scrolls to whichever end the tray is not at, so the cell leaves the view wherever the tray
    // started.
    const Vec2 away = shown.y == tray->minContainerOffset().y ? tray->maxContainerOffset()
                                                              : tray->minContainerOffset();
    tray->setContentOffset(away);
    ASSERT_FALSE(trayPieceOnScreen(index)) << "the cell went out of sight";
    // Two frames are shorter than the flight of 0.1 s, about 6 frames, so the cell goes and comes
    // back while the piece is still in the air. The 0.2 s afterwards covers the landing.
    h.frames(2);
    tray->setContentOffset(shown);
    h.step(0.2f);
    ASSERT_TRUE(trayPieceOnScreen(index));
    EXPECT_TRUE(trayPiece->isVisible());
}

TEST_F(JigsawPlayTest, APiecePickedAgainWhileFlyingHomeStaysInTheHand) {
    start();
    const int index = firstIndexInSight();
    const Vec2 from = *trayPieceOnScreen(index);
    Sprite* trayPiece = game->trayPieces[static_cast<size_t>(index)].get();
    Sprite* piece = boardPiece(tagAt(index));
    ASSERT_TRUE(pick(index));
    h.move(0, from + Vec2{900, 0});  // 0.18 s home
    h.up(0, from + Vec2{900, 0});
    // At 0.12 s the flight of 0.18 s is still under way when the finger takes the piece again.
    h.step(0.12f);
    h.down(0, from);
    ASSERT_EQ(game->selectedIndex, index);
    // Waits well beyond the moment the first flight would have landed. If picking did not stop
    // that flight, its end would hide the held piece and show the one in the tray.
    h.step(0.3f);
    EXPECT_TRUE(piece->isVisible());
    EXPECT_FALSE(trayPiece->isVisible());
    h.move(0, from + Vec2{200, 10});
    EXPECT_EQ(piece->getPosition(), game->convertToNodeSpace(from + Vec2{200, 10}));
}

TEST_F(JigsawPlayTest, TrayScrollingIsOffWhileAPieceIsHeldAndUntilHalfASecondAfterASnap) {
    start();
    TableView* tray = game->trayView;
    int index = firstIndexInSight();
    const Vec2 from = *trayPieceOnScreen(index);
    ASSERT_TRUE(pick(index));
    EXPECT_FALSE(tray->isTouchEnabled());
    h.move(0, from + Vec2{300, 0});
    EXPECT_FALSE(tray->isTouchEnabled());
    h.up(0, from + Vec2{300, 0});
    EXPECT_TRUE(tray->isTouchEnabled());
    h.step(0.2f);

    index = firstIndexInSight();
    ASSERT_TRUE(pick(index));
    h.move(0, game->targets[tagAt(index)]);
    h.up(0, game->targets[tagAt(index)]);
    // The snap's lock is checked at 0.4 s and again at 0.55 s, around the half second.
    h.step(0.4f);
    EXPECT_FALSE(tray->isTouchEnabled());
    h.step(0.15f);
    EXPECT_TRUE(tray->isTouchEnabled());

    // A piece taken within the half second keeps the tray still until it is let go.
    index = firstIndexInSight();
    ASSERT_TRUE(pick(index));
    h.move(0, game->targets[tagAt(index)]);
    h.up(0, game->targets[tagAt(index)]);
    h.step(0.15f);
    index = firstIndexInSight();
    const Vec2 holdAt = *trayPieceOnScreen(index);
    ASSERT_TRUE(pick(index));
    // By now 0.75 s have passed since the snap, so its half second is over; the tray stays locked
    // because of the held piece alone.
    h.step(0.6f);
    EXPECT_FALSE(tray->isTouchEnabled());
    h.up(0, holdAt);
    EXPECT_TRUE(tray->isTouchEnabled());
}

TEST_F(JigsawPlayTest, TheNinthSnapFadesThePiecesAnimatesAndBuildsTheNextTheme) {
    start();
    Node* oldBackground = game->background;
    const std::string oldPicture = game->fullPictureFile(0);
    const std::string oldBackgroundFile = game->backgroundFile;
    SkeletonAnimation* skeleton = game->pictureSkeleton;
    // File names are copied now because the next puzzle replaces the skeleton and its atlas, and
    // they are needed afterwards as cache keys.
    std::vector<std::string> oldAtlasPages;
    for (const AtlasPage& page : skeleton->getSkeleton()->data().atlas->pages())
        oldAtlasPages.push_back(page.texture->sourceFile());
    ASSERT_FALSE(oldAtlasPages.empty());
    ASSERT_TRUE(cached(oldPicture));
    ASSERT_TRUE(cached(oldBackgroundFile));
    solveAllButSnapLastNow();
    ASSERT_FALSE(HasFatalFailure());
    h.audio().clear();

    // Times count from the last snap: the guide is still there at 0.4 s and gone at 0.55 s.
    h.step(0.4f);
    EXPECT_NE(oldBackground->getChildByTag(GameJigsawPuzzle::kGuideTag), nullptr);
    h.step(0.15f);  // step 0
    EXPECT_EQ(oldBackground->getChildByTag(GameJigsawPuzzle::kGuideTag), nullptr);
    h.step(0.5f);
    // About half a second into the fade the opacity must lie well between full and none, which
    // rules out both a sudden cut and a fade that never began.
    for (const auto& piece : game->boardPieces) {
        EXPECT_LT(piece->getOpacity(), 200);
        EXPECT_GT(piece->getOpacity(), 50);
    }
    EXPECT_EQ(skeleton->getCurrent(0), nullptr) << "the picture waits in its set-up pose";
    h.step(0.55f);  // step 1
    for (const auto& piece : game->boardPieces)
        EXPECT_EQ(piece->getParent(), nullptr);
    ASSERT_NE(skeleton->getCurrent(0), nullptr);
    EXPECT_EQ(skeleton->getCurrent(0)->animationName(), "1");
    EXPECT_TRUE(skeleton->getCurrent(0)->isLoop());
    EXPECT_TRUE(played(game->gamePath + "snd_success.mp3"));

    // This reaches about 4.4 s and the next step 4.6 s, so the build is pinned to about 4.5 s
    // after the snap.
    h.step(2.8f);
    EXPECT_EQ(game->background, oldBackground);
    h.step(0.2f);  // 3 s after step 1
    ASSERT_NE(game->background, oldBackground);
    EXPECT_EQ(game->themeIndex, 1);
    EXPECT_EQ(pictureOf(game->boardPieces[0].get()), game->fullPictureFile(1));
    // The old puzzle has to lie above the new one, or its fade would be hidden behind the new
    // background.
    EXPECT_GT(oldBackground->getLocalZOrder(), game->background->getLocalZOrder());
    EXPECT_FALSE(cached(oldPicture));
    for (const std::string& page : oldAtlasPages)
        EXPECT_FALSE(cached(page)) << page;
    EXPECT_TRUE(cached(game->gamePath + "data_item.png")) << "the sheet is not loaded twice";
    // Two themes may use the same background file; it then stays cached for the new puzzle, and
    // expecting it to be freed would be wrong.
    if (game->backgroundFile != oldBackgroundFile) {
        EXPECT_FALSE(cached(oldBackgroundFile));
    }
    EXPECT_TRUE(cached(game->backgroundFile));
    EXPECT_EQ(game->trayPieces.size(), 9u);
    EXPECT_EQ(game->placedCount, 0);
    EXPECT_TRUE(game->playEnabled);
    EXPECT_EQ(backgroundsOnLayer(), 2);
    h.step(1.1f);
    EXPECT_EQ(backgroundsOnLayer(), 1) << "the old puzzle faded out and went";
}

TEST_F(JigsawPlayTest, TwoSnapsWithinHalfASecondEndThePuzzleOnce) {
    start();
    while (game->trayPieces.size() > 2) {
        placePiece(firstIndexInSight());
        ASSERT_FALSE(HasFatalFailure());
    }
    int index = firstIndexInSight();
    ASSERT_TRUE(pick(index));
    h.move(0, game->targets[tagAt(index)]);
    h.up(0, game->targets[tagAt(index)]);
    // Far less than the half second after a snap, so the wait of the eighth snap is still running
    // when the ninth follows.
    h.step(0.15f);
    // With one piece left the helper's loop does not run, and it goes straight to the last snap.
    solveAllButSnapLastNow();
    ASSERT_FALSE(HasFatalFailure());
    // Long enough for the ending of about 4.5 s and the fade after it. Had both snaps ended the
    // puzzle, the theme index would have moved on to 2.
    h.step(6.0f);
    EXPECT_EQ(game->themeIndex, 1);
    EXPECT_EQ(backgroundsOnLayer(), 1);
    EXPECT_EQ(game->trayPieces.size(), 9u);
}

TEST_F(JigsawPlayTest, PauseDuringTheSuccessWaitDelaysTheNextPuzzleByThePause) {
    std::vector<int> framesToNext;
    // The same puzzle end is timed twice, without a pause and with one of 90 frames. The paused
    // frames are run outside the count, so equal results mean that the wait stood still during the
    // pause.
    for (int pauseFrames : {0, 90}) {
        start();
        solveAllButSnapLastNow();
        ASSERT_FALSE(HasFatalFailure());
        // Two seconds lie after the success animation starts, at about 1.5 s, and before the build
        // at about 4.5 s.
        h.step(2.0f);  // inside the success wait
        if (pauseFrames > 0) {
            game->menuStopCallback(nullptr);
            ASSERT_TRUE(game->isPaused);
            h.frames(pauseFrames);
            game->menuResumeCallback(game->pauseResumeItem);
        }
        framesToNext.push_back(framesUntilNewBackground(600));
        // Rejects the -1 of a timeout; two timeouts would otherwise compare as equal and pass.
        ASSERT_GT(framesToNext.back(), 0);
    }
    EXPECT_EQ(framesToNext[1], framesToNext[0]);
}

// The back key with a piece in the hand: the piece lets go at once, cannot snap behind the
// panel, the tray does not scroll under it, and once the panel closes the piece is home.
TEST_F(JigsawPlayTest, PausingWithAPieceInTheHandSendsItHomeAndStopsPlayBeneath) {
    start();
    h.step(2.1f);  // the back key works from now on
    const int index = firstIndexInSight();
    Sprite* trayPiece = game->trayPieces[static_cast<size_t>(index)].get();
    const Vec2 target = game->targets[tagAt(index)];
    ASSERT_TRUE(pick(index));
    // 80 points short of the target is outside the 30 point limit, so the piece is still in the
    // hand, one move away from a snap.
    h.move(0, target - Vec2{80, 0});
    h.backKey();
    ASSERT_TRUE(game->isPaused);
    EXPECT_EQ(game->selectedIndex, -1);

    h.audio().clear();
    // Taken after the pause began, so any later difference comes from the drag over the tray
    // beneath the panel.
    const Vec2 offset = game->trayView->getContentOffset();
    h.move(0, target);  // the same finger goes on to the target
    h.up(0, target);
    h.drag({200, 300}, {200, 500}, 0.3f);  // a new finger on the tray
    EXPECT_EQ(game->placedCount, 0);
    EXPECT_FALSE(played("sound/ui_base_4.mp3"));
    EXPECT_EQ(game->trayView->getContentOffset(), offset);

    game->menuResumeCallback(game->pauseResumeItem);
    h.step(0.3f);
    EXPECT_TRUE(trayPiece->isVisible());
    // The index still names the same piece, because nothing was placed and the tray kept its
    // order.
    EXPECT_FALSE(boardPiece(tagAt(index))->isVisible());
}
