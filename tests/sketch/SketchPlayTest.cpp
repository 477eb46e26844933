// The sketch book played through touches on the generated content: strokes and the history,
// undo, redo and clear, the palette, the save question, the saved file and the ending.

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Classes/popups/ToastBox.h"
#include "SketchFixture.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/WallClock.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemImage.h"

using namespace engine;
using Button = GameSketchBook::Button;

namespace {
constexpr const char* kButtonSound = "sound/game_base_5.mp3";

// Searches depth first, with the root itself counting as a match. Only addresses are compared and
// `wanted` is never dereferenced, so a pointer to a node that may already be gone can be passed.
bool inTree(Node* root, Node* wanted) {
    if (root == wanted) return true;
    for (const Ref<Node>& child : root->getChildren())
        if (inTree(child.get(), wanted)) return true;
    return false;
}
}  // namespace

// Adds helpers for the two question boxes and for the history. In both boxes button 0 is the
// answer that stays on the page (Cancel, No) and button 1 the one that goes on (Keep it, Yes).
class SketchPlayTest : public SketchFixture {
  protected:
    // The cast also gives null when nothing was found, so tests compare with nullptr to see
    // whether the save question is open.
    ToastBox* question() const { return dynamic_cast<ToastBox*>(h.findByTag(9189)); }
    // A failed ASSERT here returns from this helper only; the calling test runs on.
    void answer(int index) {
        ToastBox* box = question();
        ASSERT_NE(box, nullptr);
        tapButton(box, index);
    }
    // Taps the button's middle, converted from its own coordinates to the screen, so it works
    // wherever the box stands. It does not step afterwards; callers that need the box to react
    // over time step themselves.
    void tapButton(ToastBox* box, int index) {
        MenuItem* button = box->getButton(index);
        ASSERT_NE(button, nullptr);
        h.tap(button->convertToWorldSpace(
            {button->getContentSize().width / 2, button->getContentSize().height / 2}));
    }
    // One stroke saved with "Keep it", then the wait for the ending.
    void saveIntoTheEnding() {
        strokes(1);
        press(Button::Save);
        answer(1);
        // The two waits of the save: by 0.25 s the host has been handed the file, and 1.5 s later
        // the ending layer is up.
        h.step(0.25f + 1.5f);
    }
    // The frame's exit question, the one box that is not the save question.
    ToastBox* exitQuestion() const {
        for (ToastBox* box : h.findAll<ToastBox>())
            if (box->getTag() != GameSketchBook::kSaveQuestionTag) return box;
        return nullptr;
    }
    // The working canvases show the history entry at the index.
    bool workingShowsCurrentEntry() const {
        // Checks the node arrangement, not the pixels: on both halves the working canvas is a
        // separate node from the current entry, the entry is hidden and the working canvas hangs
        // in the picture layer. It is false while a finger paints, since the working canvas is
        // then the entry itself.
        for (const auto& half : game->halves) {
            RenderTexture* entry = half.history[static_cast<size_t>(game->historyIndex)].get();
            if (half.working == entry || entry->isVisible()) return false;
            if (half.working->getParent() != game->pictureLayer) return false;
        }
        return true;
    }
};

TEST_F(SketchPlayTest, APageIsBuiltWithTheNarrationOnceAndPaintingStartsAfterAFewTenths) {
    Util::getInstance()->gameIndex = 1;
    Util::getInstance()->isBackSound = true;
    // Runs the scene directly instead of calling start(), which steps past the build time and
    // would miss the moment when painting is still disabled.
    h.run(GameSketchBook::createScene());
    game = h.first<GameSketchBook>();
    EXPECT_EQ(game->gamePath, "game3_1_en/");
    EXPECT_FALSE(game->playEnabled);
    // The order of the letters is left open. A set of 15 different characters whose smallest is
    // 'a' and largest 'o' must hold each letter from a to o.
    std::set<char> letters(game->letters.begin(), game->letters.end());
    EXPECT_EQ(letters.size(), 15u);
    EXPECT_EQ(*letters.begin(), 'a');
    EXPECT_EQ(*letters.rbegin(), 'o');
    EXPECT_EQ(game->canvasSize, Size(512, 522));
    // Two canvases of 512 side by side have their centres at 256 and 512 + 256 = 768. Both sit on
    // top of the 92 high palette strip, so the centre is at 92 + 522 / 2 = 353.
    EXPECT_EQ(game->halves[0].working->getPosition(), Vec2(256, 353));
    EXPECT_EQ(game->halves[1].working->getPosition(), Vec2(768, 353));
    EXPECT_EQ(game->pens.size(), 13u);
    // Half its own height is where the pen in the hand stands, so pen 0 is selected at the start.
    // Pen 12 rests at 14, unlike pens 0 and 3, which rest at 23.
    EXPECT_FLOAT_EQ(game->pens[0]->getPositionY(), game->pens[0]->getContentSize().height / 2);
    EXPECT_FLOAT_EQ(game->pens[12]->getPositionY(), 14);
    h.step(kBuilt);
    EXPECT_TRUE(game->playEnabled);
    h.step(1.0f);
    EXPECT_EQ(plays("game3_1_en/narr_01.mp3"), 1);
}

TEST_F(SketchPlayTest, SixStrokesLeaveFiveEntriesAndUndoGoesBackFourTimes) {
    start();
    strokes(6);
    // The history starts with one entry for the untouched page, so six strokes would make seven;
    // the oldest are dropped to keep five, and the index stays on the last, 4.
    EXPECT_EQ(historySize(), 5u);
    EXPECT_EQ(game->halves[GameSketchBook::Right].history.size(), 5u);
    EXPECT_EQ(game->historyIndex, 4);
    // The fifth undo finds the index already at 0 and leaves it there.
    for (int expected : {3, 2, 1, 0, 0}) {
        press(Button::Undo);
        EXPECT_EQ(game->historyIndex, expected);
        EXPECT_TRUE(workingShowsCurrentEntry());
    }
}

// Leaving frees the hidden history entries at once; the canvases on screen stay for the fade,
// also when a finger still paints (the working canvases are then the newest entry itself) and
// goes on moving during the fade.
TEST_F(SketchPlayTest, LeavingDropsTheHistoryButTheCanvasesOnScreen) {
    for (bool fingerDown : {false, true}) {
        SCOPED_TRACE(fingerDown ? "a finger still paints" : "no finger down");
        start();
        strokes(6);
        if (fingerDown) {
            h.down(0, {400, 300});
            h.move(0, {420, 320});
            h.step(0.1f);
        }
        // The Ref keeps the canvas alive past exitGame() so that its count can be read. A count of
        // 1 then shows that neither the history nor the scene tree holds it any longer.
        Ref<RenderTexture> oldest = game->halves[GameSketchBook::Left].history[0];
        RenderTexture* shown = game->halves[GameSketchBook::Left].working.get();
        game->exitGame();
        EXPECT_EQ(oldest->referenceCount(), 1);  // this test's hold alone
        for (const auto& half : game->halves)
            EXPECT_EQ(half.history.size(), 1u);
        // The index moves with the shortened history, so it still points at the one entry left.
        EXPECT_EQ(game->historyIndex, 0);
        EXPECT_EQ(game->halves[GameSketchBook::Left].working.get(), shown);
        EXPECT_EQ(shown->getParent(), game->pictureLayer);
        EXPECT_TRUE(shown->isVisible());
        // These touches reach the game after it has begun to leave, when the stroke's canvas must
        // still exist.
        if (fingerDown) {
            h.move(0, {460, 340});
            h.up(0, {460, 340});
        }
        h.step(3.2f);  // the fade home, to its end
    }
}

TEST_F(SketchPlayTest, UndoAtTheStartAndRedoAtTheNewestDoNothingButSound) {
    start();
    press(Button::Undo);
    EXPECT_EQ(game->historyIndex, 0);
    strokes(2);
    press(Button::Redo);
    EXPECT_EQ(game->historyIndex, 2);
    // One sound for the undo and one for the redo, although neither moved the index.
    EXPECT_EQ(plays(kButtonSound), 2);
    press(Button::Undo);
    press(Button::Redo);
    EXPECT_EQ(game->historyIndex, 2);
    EXPECT_TRUE(workingShowsCurrentEntry());
}

TEST_F(SketchPlayTest, AStrokeAfterAnUndoDropsWhatLayAhead) {
    start();
    strokes(3);
    // A plain pointer, used below only as an address to look for in the tree.
    RenderTexture* dropped = game->halves[0].history[3].get();
    press(Button::Undo);
    press(Button::Undo);
    strokes(1);
    // Three strokes give entries 0 to 3, and two undos go back to index 1. The new stroke discards
    // entries 2 and 3 and adds its own, leaving three entries with the index on 2.
    EXPECT_EQ(historySize(), 3u);
    EXPECT_EQ(game->historyIndex, 2);
    EXPECT_FALSE(inTree(game->pictureLayer, dropped));
    press(Button::Redo);
    EXPECT_EQ(game->historyIndex, 2);
}

TEST_F(SketchPlayTest, ClearIsOneUndoableStepAndASecondClearDoesNothing) {
    start();
    strokes(2);
    press(Button::Clear);
    // A clear adds an entry like a stroke does: the blank page, two strokes and the clear make
    // four, with the index on 3.
    EXPECT_EQ(game->historyIndex, 3);
    EXPECT_TRUE(game->lastWasClear);
    EXPECT_TRUE(workingShowsCurrentEntry());
    press(Button::Clear);
    EXPECT_EQ(historySize(), 4u);
    press(Button::Undo);
    EXPECT_EQ(game->historyIndex, 2);
    EXPECT_FALSE(game->lastWasClear);
    press(Button::Clear);  // after the undo the page may be cleared again
    EXPECT_EQ(game->historyIndex, 3);
    // The second clear takes the place of the undone one, which lay ahead of the index, so the
    // size stays at four.
    EXPECT_EQ(historySize(), 4u);
}

TEST_F(SketchPlayTest, StrokesQueueOnTheHalvesTheyReach) {
    start();
    struct Case {
        Vec2 from, to;
        bool left, right;
    };
    const Case cases[] = {
        {{100, 300}, {200, 320}, true, false},
        {{800, 300}, {900, 320}, false, true},
        {{530, 300}, {535, 320}, true, true},  // near the seam: both sides
        {{400, 300}, {700, 320}, true, true},
    };
    for (const Case& c : cases) {
        h.down(0, c.from);
        // Without the update nothing drains the queues, so the segments added by the move can be
        // inspected.
        game->unscheduleUpdate();  // keep the queues for a look
        h.move(0, c.to);
        EXPECT_EQ(!game->halves[0].queue.empty(), c.left) << c.from.x << " to " << c.to.x;
        EXPECT_EQ(!game->halves[1].queue.empty(), c.right) << c.from.x << " to " << c.to.x;
        if (c.right) {
            const SketchPointNode& segment = *game->halves[1].queue.back();
            // The right canvas has its own origin at (512, 92) on the screen. A finger at (900,
            // 320) is therefore queued as (388, 228).
            EXPECT_FLOAT_EQ(segment.x1, c.to.x - 512);
            EXPECT_FLOAT_EQ(segment.y1, c.to.y - 92);
        }
        // The update has to run again before the finger lifts and the game settles, or the queues
        // would not be empty at the check below.
        game->scheduleUpdate();
        h.up(0, c.to);
        h.step(kSettle);
        EXPECT_TRUE(game->halves[0].queue.empty() && game->halves[1].queue.empty());
    }
}

TEST_F(SketchPlayTest, AStrokeStartedOnThePaletteBarPaintsNothing) {
    start();
    h.down(0, {700, 80});
    h.move(0, {700, 300});
    h.move(0, {800, 400});
    // The start of the touch decides: at y 80 it lies on the bar, below 92, so moving onto the
    // page later does not begin a stroke.
    EXPECT_FALSE(game->stroking);
    EXPECT_TRUE(game->halves[0].queue.empty() && game->halves[1].queue.empty());
    h.up(0, {800, 400});
    h.step(kSettle);
    // The one entry is the untouched page.
    EXPECT_EQ(historySize(), 1u);
    EXPECT_EQ(plays("game3_1_en/snd_paint.mp3"), 0);
}

TEST_F(SketchPlayTest, APaintStrokeLoopsTheCrayonSoundUntilTheFingerLifts) {
    start();
    h.down(0, {300, 300});
    h.move(0, {350, 320});
    // The sound's id is 0 or more while the crayon loop plays and -1 when there is none.
    ASSERT_GE(game->paintSound, 0);
    EXPECT_EQ(plays("game3_1_en/snd_paint.mp3"), 1);
    h.up(0, {350, 320});
    EXPECT_EQ(game->paintSound, -1);
    Util::getInstance()->isBackSound = false;
    stroke({300, 300}, {400, 400});
    // With isBackSound off the second stroke is silent, so the count is still the one from the
    // first.
    EXPECT_EQ(plays("game3_1_en/snd_paint.mp3"), 1);
}

TEST_F(SketchPlayTest, ACancelledTouchEndsTheStrokeLikeALiftedFinger) {
    start();
    h.down(0, {300, 300});
    h.move(0, {350, 320});
    h.director().injectTouchCancelled(0, {350, 320});
    h.frames(1);
    EXPECT_FALSE(game->stroking);
    EXPECT_EQ(game->paintSound, -1);
    h.step(kSettle);
    EXPECT_TRUE(workingShowsCurrentEntry());
    stroke({600, 300}, {700, 300});
    // The cancelled stroke keeps its history entry, number 1, and the next stroke becomes number
    // 2.
    EXPECT_EQ(game->historyIndex, 2);
}

TEST_F(SketchPlayTest, PickingAPenRaisesItAndLowersTheOldOne) {
    start();
    pickPen(3);
    EXPECT_EQ(game->selectedPen, 3);
    EXPECT_FLOAT_EQ(game->pens[3]->getPositionY(), game->pens[3]->getContentSize().height / 2);
    EXPECT_FLOAT_EQ(game->pens[0]->getPositionY(), 23);
    EXPECT_EQ(plays(kButtonSound), 1);
    pickPen(3);  // the pen already in the hand
    EXPECT_EQ(plays(kButtonSound), 1);
    pickPen(12);
    EXPECT_FLOAT_EQ(game->pens[3]->getPositionY(), 23);
    stroke({300, 300}, {400, 300});
    h.down(0, {300, 300});
    // Stops the queue from being drained, so that the pen stored in the newest segment can be
    // read.
    game->unscheduleUpdate();
    h.move(0, {310, 300});
    EXPECT_EQ(game->halves[0].queue.back()->pen, 12);
}

// A second finger on a button while the first still paints: the stroke's canvases are the
// newest history entry, so undo, redo, clear and save wait until the finger lifts.
TEST_F(SketchPlayTest, ButtonsPressedDuringAStrokeChangeNothing) {
    start();
    strokes(1);
    h.down(0, {300, 300});
    h.move(0, {320, 300});
    for (Button button : {Button::Undo, Button::Clear, Button::Save}) {
        // Finger 1 presses while finger 0 is still down.
        h.down(1, {SketchFixture::kButtonX[button], kButtonY});
        h.up(1, {SketchFixture::kButtonX[button], kButtonY});
    }
    // Read before the finger lifts: the finished stroke is entry 1 and the running one already has
    // entry 2. An undo that got through would show 1, a clear 3.
    EXPECT_EQ(game->historyIndex, 2);
    EXPECT_EQ(question(), nullptr);
    h.up(0, {320, 300});
    h.step(kSettle);
    EXPECT_TRUE(workingShowsCurrentEntry());
}

TEST_F(SketchPlayTest, CancelReturnsToPainting) {
    start();
    press(Button::Save);
    ASSERT_NE(question(), nullptr);
    EXPECT_FALSE(game->playEnabled);
    EXPECT_EQ(plays("sound/game_base_2.mp3"), 1);
    answer(0);
    EXPECT_EQ(question(), nullptr);
    EXPECT_TRUE(game->playEnabled);
    stroke({300, 300}, {400, 300});
    // Opening and cancelling the question adds no history entry, so this stroke is the first.
    EXPECT_EQ(game->historyIndex, 1);
}

TEST_F(SketchPlayTest, ConfirmSavesTheFileHandsItToTheHostAndEndsWithTheDrawing) {
    start();
    strokes(2);
    // Both names are read while this drawing is still the current one; letterIndex has moved on to
    // 1 by the time the texture cache is checked.
    const std::string line = game->drawingFile(1), lower = game->drawingFile(2);
    press(Button::Save);
    answer(1);
    // The name contains the second, so it is built straight after the save with no step in
    // between.
    const std::string name = GameSketchBook::saveFileName(WallClock::now());
    EXPECT_TRUE(std::filesystem::exists(h.writableDir() + name));
    ASSERT_TRUE(game->savedPicture);
    // Both canvases joined, 2 * 512 wide, and 522 high because the palette strip is not part of
    // the picture.
    EXPECT_EQ(game->savedPicture->pixelsWide(), 1024);
    EXPECT_EQ(game->savedPicture->pixelsHigh(), 522);
    // The file is already written at this point, while the host hears of it only during the next
    // 0.25 s.
    EXPECT_TRUE(savedByHost.empty());
    h.step(0.25f);
    EXPECT_EQ(savedByHost, std::vector<std::string>{name});
    EXPECT_EQ(game->endingLayer, nullptr);
    h.step(1.5f);
    ASSERT_NE(game->endingLayer, nullptr);
    EXPECT_TRUE(inTree(game->endingLayer, game->savedPicture.get()));
    // 700 / 1024, so the picture is shown 700 points wide.
    EXPECT_FLOAT_EQ(game->savedPicture->getScale(), 0.68359375f);
    EXPECT_EQ(game->pictureLayer, nullptr);
    EXPECT_EQ(game->getChildByTag(GameSketchBook::kMenuTag), nullptr);
    EXPECT_EQ(game->letterIndex, 1);
    // The ending must have released both images of the finished drawing from the cache.
    for (const std::string& file : {line, lower})
        EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(file), nullptr) << file;

    auto items = h.findAll<MenuItem>();
    MenuItem* restart = nullptr;
    // The restart item is recognised by its size alone, so a change to that size has to be made
    // here too.
    for (MenuItem* item : items)
        if (item->getContentSize() == Size(1024, 514)) restart = item;
    ASSERT_NE(restart, nullptr);
    EXPECT_FALSE(restart->isEnabled());
    // The item ignores the child at first; the tap has to come after it is enabled.
    h.step(3.0f);
    EXPECT_TRUE(restart->isEnabled());
    h.tap({512, 360});
    h.step(3.5f);
    EXPECT_EQ(h.first<GameSketchBook>(), nullptr);
}

// The whole play-through on the generated content: every file it asks for is there, and the
// ending shows the drawing framed with its sounds and the narration 1.5 s in.
TEST_F(SketchPlayTest, TheEndingFramesTheDrawingWithItsSoundsAndNothingIsMissing) {
    start();
    saveIntoTheEnding();
    ASSERT_NE(game->endingLayer, nullptr);
    std::set<std::string> pictures;
    for (Sprite* sprite : h.findAll<Sprite>())
        pictures.insert(sprite->getFileName());
    for (const char* file : {"ed.jpg", "ed_a.png", "ed_b.png"})
        EXPECT_TRUE(pictures.contains(game->gamePath + file)) << file;
    EXPECT_EQ(h.findAll<SkeletonAnimation>().size(), 2u);
    EXPECT_EQ(plays("sound/game_base_4.mp3"), 1);
    EXPECT_EQ(plays("game3_1_en/snd_good.mp3"), 1);
    // Only the end is compared because the recorded path has folders in front of it.
    EXPECT_TRUE(h.audio().musicPath().ends_with("/sound/end.mp3"));
    h.step(1.6f);
    EXPECT_EQ(plays("game3_1_en/narr_ed.mp3"), 1);
    // Problems with loading are reported in the log, so the log is searched for their wording.
    for (const std::string& line : h.logLines()) {
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        EXPECT_EQ(line.find("SkeletonAnimation:"), std::string::npos) << line;
        EXPECT_EQ(line.find("TextureCache:"), std::string::npos) << line;
    }
}

// The home button of the ending asks whether to leave: No closes the question and home asks
// again; Yes leaves for the menu.
TEST_F(SketchPlayTest, TheEndingsExitQuestionStaysOnNoAndLeavesOnYes) {
    start();
    saveIntoTheEnding();
    ASSERT_NE(game->endingLayer, nullptr);
    const Vec2 home{60, 614 - 48};
    // The second round shows that answering No leaves the home button working.
    for (int round = 0; round < 2; ++round) {
        h.tap(home);
        h.step(0.2f);
        ToastBox* box = exitQuestion();
        ASSERT_NE(box, nullptr) << "round " << round;
        tapButton(box, 0);
        h.step(0.2f);
        EXPECT_EQ(exitQuestion(), nullptr);
        EXPECT_FALSE(game->isExiting);
    }
    h.tap(home);
    h.step(0.2f);
    ASSERT_NE(exitQuestion(), nullptr);
    tapButton(exitQuestion(), 1);
    h.step(3.5f);
    EXPECT_EQ(h.first<GameSketchBook>(), nullptr);
}

// A child taps on after "Keep it": the tick, the bin and undo stay dead until the ending, so
// there is one file, one host call, one ending with one narration, and the drawing stays.
TEST_F(SketchPlayTest, AfterKeepItThePaletteTakesNoTouchUntilTheEnding) {
    start();
    strokes(2);
    press(Button::Save);
    answer(1);
    // Taken after the question is answered, so any button sound counted later comes from the taps
    // in the loop.
    const int buttonSounds = plays(kButtonSound);
    // 24 taps with 0.1 s after each cover at least 2.4 s, longer than the 0.25 + 1.5 s until the
    // ending.
    for (int round = 0; round < 8; ++round) {
        for (Button button : {Button::Save, Button::Clear, Button::Undo}) {
            h.tap({SketchFixture::kButtonX[button], kButtonY});
            h.step(0.1f);
            // If a tap did open the question again, it would be confirmed, and the second save
            // would show in the counts below.
            if (question()) answer(1);
        }
    }
    h.step(2.0f);
    ASSERT_NE(game->endingLayer, nullptr);
    EXPECT_EQ(savedByHost.size(), 1u);
    EXPECT_EQ(plays(kButtonSound), buttonSounds);
    EXPECT_EQ(plays("sound/game_base_2.mp3"), 1);
    EXPECT_EQ(game->historyIndex, 2) << "the bin left the drawing alone";
    EXPECT_EQ(game->letterIndex, 1) << "one ending";
    EXPECT_EQ(plays("game3_1_en/narr_ed.mp3"), 1);
}

TEST_F(SketchPlayTest, AFailedSaveCallsNoHostAndStillEnds) {
    start();
    strokes(1);
    // The writable path then leads through a plain file as if it were a folder, so the picture
    // cannot be written.
    std::ofstream(h.writableDir() + "blocked") << "a file, not a folder";
    FileUtils::getInstance()->setWritablePath(h.writableDir() + "blocked/");
    press(Button::Save);
    answer(1);
    h.step(0.5f);
    // A failed save does not give painting back; the stroke below leaves the index at 1.
    EXPECT_FALSE(game->playEnabled);
    stroke({300, 300}, {400, 300});
    EXPECT_EQ(game->historyIndex, 1);
    // Together with the 0.5 s and the stroke's settling time this makes 1.85 s, just past the 1.75
    // s to the ending.
    h.step(1.2f);
    EXPECT_TRUE(savedByHost.empty());
    ASSERT_NE(game->endingLayer, nullptr);
    // FileUtils is shared by the whole process, so the path is put back for whatever runs next.
    FileUtils::getInstance()->setWritablePath(h.writableDir());
}

TEST_F(SketchPlayTest, SavedNamesAreTheLocalTimesDigitsWithoutLeadingZeros) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so month 0 is January and appears as 1 in
    // the name.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 5;
    when.tm_hour = 1;
    when.tm_min = 11;
    when.tm_sec = 5;
    // A negative value lets mktime work out daylight saving itself, so the local hour stays 1 in
    // any time zone.
    when.tm_isdst = -1;
    // The parts 2026, 1, 5, 1, 11 and 5 are joined without padding into 2026151115.
    EXPECT_EQ(GameSketchBook::saveFileName(std::mktime(&when)), "sketchbook_2026151115.jpg");
}
