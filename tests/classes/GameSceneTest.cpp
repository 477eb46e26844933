// The game frame: set-up, the back key, the pause panel, the helpers and reward items.

#include "Classes/GameScene.h"

#include <algorithm>

#include "Classes/AppShell.h"
#include "Classes/MyMenuItem.h"
#include "Classes/popups/ToastBox.h"
#include "ClassesFixture.h"
#include "engine/actions/Actions.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/base/Application.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {
// A game with the reward row of the matching-card game.
class SlotGame : public GameScene {
  public:
    // The reward row's kind and size are set before the frame's init and initOpeningScene run, so
    // whichever of them builds the row finds 4 slots. A failed base init is passed on and the
    // opening is skipped.
    bool init() override {
        itemKind = 0;
        itemSlotCount = 4;
        if (!GameScene::init()) return false;
        initOpeningScene(nullptr);
        return true;
    }
    // Enters play at once instead of running an introduction, and counts the calls so that a test
    // can tell that set-up reached this point exactly once.
    void directPlay() override {
        ++directPlays;
        isPlaying = true;
        gameBegin();
    }
    int directPlays = 0;
};

// A game that follows every touch on its layer and on a child (as a tray would), without
// looking at isPaused: whatever stops play while paused must be the frame's.
class TouchGame : public SlotGame {
  public:
    // The listeners are added after the base set-up, one on the layer itself and one on a child
    // above it, so a test sees whether touches are stopped for a whole subtree and not just for
    // the layer.
    bool init() override {
        if (!SlotGame::init()) return false;
        auto child = Node::create();
        addChild(child, 5);
        tray = child.get();
        follow(this, "game");
        follow(tray, "tray");
        return true;
    }
    // Records each phase of a touch on the node as text, such as "tray.began#0" for finger 0 on
    // the tray. Both listeners write to the same list, so the list also shows which of them heard
    // a touch first.
    void follow(Node* node, const std::string& name) {
        auto listener = EventListenerTouchOneByOne::create();
        // With swallowing on, the tray's listener would claim the touch and the layer's would
        // never hear it; the expected lists need both.
        listener->setSwallowTouches(false);
        // The name is captured by value because the callbacks keep copies of this lambda long
        // after follow() has returned.
        auto note = [this, name](const char* phase, Touch* t) {
            events.push_back(name + "." + phase + "#" + std::to_string(t->id));
            lastAt = t->location;
        };
        // Returning true claims the touch: a one-by-one listener gets the moved, ended and
        // cancelled calls only for touches it accepted here.
        listener->onTouchBegan = [note](Touch* t, Event*) {
            note("began", t);
            return true;
        };
        listener->onTouchMoved = [note](Touch* t, Event*) { note("moved", t); };
        listener->onTouchEnded = [note](Touch* t, Event*) { note("ended", t); };
        listener->onTouchCancelled = [note](Touch* t, Event*) { note("cancelled", t); };
        // Scene graph priority ties the listener to its node's place in the drawing order, so the
        // tray, drawn above its parent, is asked first. That is why "tray" comes before "game" in
        // the expected events.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, node);
    }
    // Not owned: the child list holds the node, so the pointer is good as long as the game keeps
    // that child.
    Node* tray = nullptr;
    std::vector<std::string> events;
    // Where the latest recorded event of either listener took place; the cancel test reads it.
    Vec2 lastAt;
};

// Notes the music calls that reach the host, in order. The list belongs to the test and is held by
// reference, so it can still be read after the host itself has been handed to HostBridge::install.
class RecordingHost : public HostBridge {
  public:
    explicit RecordingHost(std::vector<std::string>& calls) : calls_(calls) {}
    void pauseMusic() override { calls_.push_back("pauseMusicJni"); }
    void resumeMusic() override { calls_.push_back("resumeMusicJni"); }

  private:
    std::vector<std::string>& calls_;
};
}  // namespace

class GameSceneTest : public ClassesFixture {
  protected:
    // Builds a game, puts it in a scene of its own and runs it. The scene owns the game, so the
    // returned pointer serves only while that scene lives; tests that loop over cases call this
    // again and must use the new pointer.
    template <class Game = SlotGame>
    Game* start(int gameIndex = 7) {
        // Must come before init(), which derives the game's folder from it: 7 gives "game3_7_en/".
        Util::getInstance()->gameIndex = gameIndex;
        auto scene = Scene::create();
        auto game = make<Game>();
        game->init();
        scene->addChild(game);
        h.run(scene);
        return game.get();
    }
    // Any sound or music that a player would hear now.
    bool anythingAudible() {
        // Music or a sound that runs at volume 0 counts as silent, so a muted but running track
        // gives false here while isMusicPlaying() is still true.
        auto& audio = h.audio();
        if (audio.isMusicPlaying() && audio.musicVolume() > 0) return true;
        // The backend is asked about each id from 1 to the highest one in the log's play entries.
        // Sounds started before the log was cleared are covered only if a later play has a higher
        // id.
        int lastId = 0;
        for (const auto& entry : audio.entries())
            if (entry.op == "play") lastId = std::max(lastId, entry.id);
        for (int id = 1; id <= lastId; ++id)
            if (audio.soundState(id) == SoundState::Playing && audio.soundVolume(id) > 0)
                return true;
        return false;
    }
    // The pause panels open now (dim layers at z 101 of the game).
    int panels(GameScene* game) {
        // Counting rather than looking for one panel lets the tests catch a second panel stacked
        // on the first.
        int count = 0;
        for (const auto& child : game->getChildren())
            if (child->getLocalZOrder() == 101 && dynamic_cast<LayerColor*>(child.get())) ++count;
        return count;
    }
    // Reaches the panel's menu through the resume button, its one member the game exposes, and
    // picks a sibling by position: 0 is the home button, 1 the sound button. Gives null when there
    // is no resume button or the child is not a menu item.
    MenuItem* panelButton(int index) {
        auto* resume = dynamic_cast<GameScene*>(firstGame())->pauseResumeItem;
        if (!resume) return nullptr;
        return dynamic_cast<MenuItem*>(resume->getParent()->getChildren()[index].get());
    }
    GameScene* firstGame() { return h.first<GameScene>(); }
    // The node's anchor point in world coordinates is tapped, so the press goes through the real
    // touch dispatch and a covered or disabled button does not react, unlike a direct call of its
    // callback.
    void tapItem(Node* item) { h.tap(item->convertToWorldSpaceAR({0, 0})); }

    std::vector<std::string> hostCalls;
};

TEST_F(GameSceneTest, InitLoadsSharedResourcesAndStartsPlay) {
    SlotGame* game = start(7);
    EXPECT_EQ(game->gamePath, "game3_7_en/");
    EXPECT_TRUE(h.logContains("gamePath === game3_7_en/"));
    // init() ran the opening with no introduction, which must lead into play once, not zero or two
    // times.
    EXPECT_EQ(game->directPlays, 1);
    EXPECT_FALSE(game->inCutScene);
    EXPECT_FALSE(game->isPaused);

    auto* frames = SpriteFrameCache::getInstance();
    for (const char* frame : {"load_1.png", "effectStar9.png", "icon_home.png", "option.png"})
        EXPECT_NE(frames->getSpriteFrameByName(frame), nullptr) << frame;
    struct Anim {
        const char* name;
        size_t frames;
        float delay;
        int loops;
    };
    // A loop count of -1 repeats for ever and 1 plays once. The effect's 10 frames of 0.05 s make
    // 0.5 s, the span that the showEffect test below measures.
    for (Anim a : {Anim{"load_anim", 4, 0.2f, -1}, Anim{"effect_anim", 10, 0.05f, 1}}) {
        Animation* animation = AnimationCache::getInstance()->getAnimation(a.name);
        ASSERT_NE(animation, nullptr) << a.name;
        EXPECT_EQ(animation->getFrames().size(), a.frames) << a.name;
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), a.delay) << a.name;
        EXPECT_EQ(animation->getLoops(), a.loops) << a.name;
    }
    EXPECT_EQ(game->stringTable["yes"], "Yes");

    ASSERT_NE(game->cardLayer, nullptr);
    EXPECT_EQ(game->cardLayer->getLocalZOrder(), 12);
    // Slots are found by tag, 0 to 3 from the left, at x = 40, 115, 190 and 265. The reward tests
    // look up their targets by the same tags.
    for (int i = 0; i < 4; ++i) {
        auto* slot = dynamic_cast<Sprite*>(game->cardLayer->getChildByTag(i));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->getFrameName(), "item_slot.png");
        EXPECT_EQ(slot->getPosition(), (Vec2{40.0f + 75 * i, 574}));
    }
    ASSERT_NE(game->optionMenu, nullptr);
    EXPECT_EQ(game->optionMenu->getLocalZOrder(), 10);
    EXPECT_TRUE(game->optionMenu->isEnabled());
    // The pause button is the first child of the option menu; the touch tests press it at this
    // same point, {984, 574}.
    auto* pause = dynamic_cast<MyMenuItem*>(game->optionMenu->getChildren().front().get());
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getPosition(), (Vec2{984, 574}));

    // Only the end of the path is compared, since the backend may hold a resolved path with a
    // folder in front.
    EXPECT_EQ(h.audio().musicPath().find("sound/play0.mp3") != std::string::npos, true);
    auto music = audioCalls("music", "play");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0].loop);
}

TEST_F(GameSceneTest, StringsFileFillsTheEndingPlacement) {
    // The file counts y down from the top of the 614-point window while the scene counts up, so
    // 386 becomes 614 - 386 = 228. A game without a folder keeps zeros in every field.
    struct Case {
        int gameIndex;
        Vec2 edPos;
        int width, rotation, index;
    };
    // game3_1_en has "edVal": [957, 386, 116, -10, 1]; game 9 has no folder at all.
    for (Case c : {Case{1, {957, 614 - 386}, 116, -10, 1}, Case{9, {0, 0}, 0, 0, 0}}) {
        GameScene* game = start(c.gameIndex);
        EXPECT_EQ(game->edFacePos, c.edPos) << c.gameIndex;
        EXPECT_EQ(game->edFaceWidth, c.width) << c.gameIndex;
        EXPECT_EQ(game->edFaceRotation, c.rotation) << c.gameIndex;
        EXPECT_EQ(game->edFaceIndex, c.index) << c.gameIndex;
    }
}

TEST_F(GameSceneTest, BackKeyWaitsTwoSecondsThenTogglesThePausePanel) {
    GameScene* game = start();
    // Just short of the 2 s for which the key is dead after the start; the next step brings the
    // total to 2.1 s.
    h.step(1.9f);
    h.backKey();
    EXPECT_EQ(panels(game), 0);
    EXPECT_FALSE(game->isPaused);

    h.step(0.2f);
    h.backKey();
    EXPECT_EQ(panels(game), 1);
    EXPECT_TRUE(game->isPaused);
    // No time passes between the two presses: opening the panel does not start a new wait for the
    // key.
    h.backKey();
    EXPECT_EQ(panels(game), 0);
    EXPECT_FALSE(game->isPaused);
    EXPECT_TRUE(game->optionMenu->isEnabled());
}

TEST_F(GameSceneTest, BackKeyAnswersAnOpenBoxWithNo) {
    GameScene* game = start();
    // Without this wait the key would still be dead and the box would stay open.
    h.step(2.1f);
    game->menuConfirmExitCallback(nullptr);
    ASSERT_NE(Util::getInstance()->activeToastBox, nullptr);
    EXPECT_TRUE(game->isExiting);
    // With a box open the key answers the box and must not also open the pause panel, hence the
    // checks on isPaused and the panel count.
    h.backKey();
    EXPECT_EQ(Util::getInstance()->activeToastBox, nullptr);
    EXPECT_EQ(h.first<ToastBox>(), nullptr);
    EXPECT_FALSE(game->isExiting);
    EXPECT_FALSE(game->isPaused);
    EXPECT_EQ(panels(game), 0);
}

TEST_F(GameSceneTest, BackKeyInTheEndingAsksOnce) {
    GameScene* game = start(1);
    h.step(2.1f);
    // In the ending the key leads to the exit question instead of the pause panel. While isExiting
    // is set, a further request is ignored, so one box remains.
    game->initEndingScene();
    h.backKey();
    EXPECT_EQ(h.findAll<ToastBox>().size(), 1u);
    EXPECT_TRUE(game->isExiting);
    game->menuConfirmExitCallback(nullptr);  // the home button again: nothing more
    EXPECT_EQ(h.findAll<ToastBox>().size(), 1u);
    EXPECT_EQ(panels(game), 0);
}

TEST_F(GameSceneTest, PauseButtonPressedTwiceOpensOnePanelAndFreezesTheGame) {
    // Installed before the game starts, so that no host call made on the way is missed.
    HostBridge::install(std::make_unique<RecordingHost>(hostCalls));
    GameScene* game = start();
    h.step(0.5f);
    auto marker = Node::create();
    game->addChild(marker);
    // A running action makes the freeze visible: the marker would cover 100 points in one second
    // if the game's nodes were still being stepped.
    marker->runAction(MoveBy::create(1.0f, {100, 0}));

    // The second call must change nothing: one panel, one click and a single pauseMusicJni, so
    // that one resume is enough to undo it.
    game->menuStopCallback(nullptr);
    game->menuStopCallback(nullptr);
    EXPECT_EQ(panels(game), 1);
    EXPECT_FALSE(game->optionMenu->isEnabled());
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"pauseMusicJni"}));
    EXPECT_FALSE(MusicEffectsPlayer::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(audioCalls("engine", "play").back().file, "sound/ui_base_1.mp3");

    // Taken after the pause and compared after 2 s, longer than the whole move, so any leak of
    // time into the paused game would show.
    float x = marker->getPositionX();
    h.step(2.0f);
    EXPECT_EQ(marker->getPositionX(), x);
    EXPECT_FALSE(game->backKeyEnabled);  // its 2 s timer waits too

    // A real tap, which also shows that the panel's own buttons still work while the rest of the
    // game is frozen.
    tapItem(game->pauseResumeItem);
    EXPECT_EQ(panels(game), 0);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"pauseMusicJni", "resumeMusicJni"}));
    EXPECT_TRUE(MusicEffectsPlayer::getInstance()->isBackgroundMusicPlaying());
    // The game ran 0.5 s of the key's 2 s before the pause and the paused 2 s do not count, so 1.5
    // s are left and 1.6 s is just enough.
    h.step(1.6f);  // the 1.5 s the timer still had left
    EXPECT_GT(marker->getPositionX(), x);
    EXPECT_TRUE(game->backKeyEnabled);
}

TEST_F(GameSceneTest, SoundButtonSwitchesPictureVolumesAndStoredValue) {
    GameScene* game = start();
    game->menuStopCallback(nullptr);
    MenuItem* sound = panelButton(1);
    ASSERT_NE(sound, nullptr);
    // Reads the picture's frame name afresh on every call, because a press may replace the
    // button's images.
    auto frameOf = [&](bool pressed) {
        auto* button = dynamic_cast<MenuItemSprite*>(sound);
        Node* image = pressed ? button->getSelectedImage() : button->getNormalImage();
        return dynamic_cast<Sprite*>(image)->getFrameName();
    };
    EXPECT_EQ(frameOf(false), "edit_1.png");
    EXPECT_FLOAT_EQ(sound->getScale(), 1.3f);

    struct Step {
        bool clickHeard;  // the click plays only while the sound was on
        bool nowOn;
        const char* frame;
        float music;
    };
    // The click is decided by the state before the press: switching off is heard, switching on is
    // not. The music goes to 0 and then back to its normal 0.7.
    for (Step s : {Step{true, false, "edit_1_1.png", 0}, Step{false, true, "edit_1.png", 0.7f}}) {
        // Emptied before each tap, so that played() cannot find the click of the panel's opening
        // or of the round before.
        h.audio().clear();
        tapItem(sound);
        EXPECT_EQ(played("sound/ui_base_1.mp3"), s.clickHeard);
        EXPECT_EQ(Util::getInstance()->isBackSound, s.nowOn);
        EXPECT_EQ(frameOf(false), s.frame);
        EXPECT_EQ(frameOf(true), s.frame) << "the pressed picture follows the switch";
        EXPECT_FLOAT_EQ(MusicEffectsPlayer::getInstance()->getBackgroundMusicVolume(), s.music);
        SettingsStore::destroyInstance();  // stored and flushed: a restart sees it
        // The default passed is the opposite of the expected value, so a key that was never stored
        // fails the check instead of passing by luck.
        EXPECT_EQ(SettingsStore::getInstance()->getBoolForKey("isBackSound", !s.nowOn), s.nowOn);
    }
    EXPECT_EQ(panels(game), 1);  // the panel stays open
}

TEST_F(GameSceneTest, ThePausePanelLetsNoTouchThroughToTheGame) {
    auto* game = start<TouchGame>();
    game->menuStopCallback(nullptr);
    // Up two levels from the resume button: its menu, then the panel that holds the menu.
    auto* panel = dynamic_cast<Node*>(game->pauseResumeItem)->getParent()->getParent();
    const Vec2 points[] = {
        {5, 5},                              // a corner of the window
        {300, 300},                          // the game beside the panel
        {984, 574},                          // the (disabled) pause button
        panel->convertToWorldSpace({4, 4}),  // the panel itself, off its buttons
    };
    // Both kinds of gesture are tried at each point, since a tap and a scroll reach a listener
    // through different phases. The game records whatever it hears without asking isPaused, so an
    // empty list means the frame held everything back.
    for (Vec2 at : points) {
        h.tap(at);
        h.drag(at, at + Vec2{0, 120}, 0.2f);  // a scroll of the tray
    }
    EXPECT_EQ(game->events, std::vector<std::string>{});
    EXPECT_EQ(panels(game), 1);

    // The control: after resuming, the same tap at {300, 300} arrives at both listeners, so the
    // empty list above was not due to listeners that had stopped working.
    game->menuResumeCallback(game->pauseResumeItem);
    h.tap({300, 300});
    EXPECT_EQ(game->events, (std::vector<std::string>{"tray.began#0", "game.began#0",
                                                      "tray.ended#0", "game.ended#0"}));
}

// A finger on the game when it pauses lets go at once: the game hears a cancel where the
// finger is, and nothing more of that finger until it is lifted and put down again.
TEST_F(GameSceneTest, AFingerOnTheGameWhenItPausesIsCancelled) {
    struct Case {
        const char* how;
        bool byBackKey;  // else a second finger taps the pause button
    };
    for (Case c : {Case{"back key", true}, Case{"pause button", false}}) {
        SCOPED_TRACE(c.how);
        auto* game = start<TouchGame>();
        h.step(2.1f);  // the back key works from now on
        h.down(0, {300, 300});
        h.move(0, {320, 310});
        // Drops the began and moved entries, leaving only what the pause itself causes.
        game->events.clear();
        if (c.byBackKey) {
            h.backKey();
        } else {
            // Finger 1 presses the button while finger 0 is still on the game. No "#1" entry is
            // expected below, so the button must keep that touch from the game.
            h.down(1, {984, 574});
            h.up(1, {984, 574});
        }
        ASSERT_TRUE(game->isPaused);
        EXPECT_EQ(game->events, (std::vector<std::string>{"tray.cancelled#0", "game.cancelled#0"}));
        // The cancel carries the finger's last moved position, not the point where it went down.
        EXPECT_EQ(game->lastAt, (Vec2{320, 310}));

        // The finger moves and lifts during the pause, then moves once more after the resume
        // without a new press. A cancelled touch must not come back to life in either stretch.
        game->events.clear();
        h.move(0, {400, 300});
        h.up(0, {400, 300});
        game->menuResumeCallback(game->pauseResumeItem);
        h.move(0, {420, 300});
        EXPECT_EQ(game->events, std::vector<std::string>{});
    }
}

TEST_F(GameSceneTest, ThePanelsClickIsHeardWhileEverythingElseWaits) {
    GameScene* game = start();
    // Started before the pause, to be compared with the click: the narration is frozen, while the
    // click from the same audio engine goes on.
    int narration = AudioEngine::play2d("game3_7_en/narr_op.mp3");
    game->menuStopCallback(nullptr);
    auto clicks = audioCalls("engine", "play");
    ASSERT_EQ(clicks.back().file, "sound/ui_base_1.mp3");
    EXPECT_EQ(AudioEngine::getState(clicks.back().id), SoundState::Playing);
    EXPECT_EQ(AudioEngine::getState(narration), SoundState::Paused);
}

// The sound switched off in the panel: the music and effects come back at volume 0 (so that
// switching on brings them back), the audio engine's sounds end. Left on, all of it resumes.
TEST_F(GameSceneTest, WithTheSoundSwitchedOffNothingPausedComesBackAudible) {
    for (bool switchOff : {true, false}) {
        SCOPED_TRACE(switchOff ? "switched off" : "left on");
        // The Util is shared by both rounds and the first one leaves the sound off, so the switch
        // is set back before each game starts.
        Util::getInstance()->setIsBackground(true);
        GameScene* game = start();
        int narration = AudioEngine::play2d("game3_7_en/narr_op.mp3");
        // Looped, so that the effect cannot have run out by itself before the check on what is
        // audible.
        MusicEffectsPlayer::getInstance()->playEffect("sound/ui_base_4.mp3", true);
        game->menuStopCallback(nullptr);
        if (switchOff) game->menuSoundCallback(panelButton(1));
        game->menuResumeCallback(game->pauseResumeItem);

        // In the switched-off round the music is still playing but at volume 0, so both this check
        // and the next one hold. The narration is stopped for good, since the audio engine's
        // sounds are not kept at volume 0.
        EXPECT_EQ(anythingAudible(), !switchOff);
        EXPECT_TRUE(h.audio().isMusicPlaying());
        EXPECT_EQ(AudioEngine::getState(narration),
                  switchOff ? SoundState::Stopped : SoundState::Playing);
    }
}

TEST_F(GameSceneTest, TheOpeningMusicRunsSilentlyWithTheSoundOffUntilItIsSwitchedOn) {
    // The value is stored first and the Util destroyed after, so the next getInstance() builds one
    // that starts with the sound off, as after a restart.
    h.settings().setBoolForKey("isBackSound", false);
    Util::destroyInstance();
    GameScene* game = start();
    EXPECT_NE(h.audio().musicPath().find("sound/play0.mp3"), std::string::npos);
    EXPECT_TRUE(h.audio().isMusicPlaying());
    EXPECT_FALSE(anythingAudible());

    // Switched on through the panel: the track started silently at the opening is still running,
    // so only its volume has to rise to 0.7.
    game->menuStopCallback(nullptr);
    game->menuSoundCallback(panelButton(1));
    game->menuResumeCallback(game->pauseResumeItem);
    EXPECT_TRUE(h.audio().isMusicPlaying());
    EXPECT_FLOAT_EQ(h.audio().musicVolume(), 0.7f);
}

TEST_F(GameSceneTest, ReturningToTheForegroundKeepsAPausedGameQuiet) {
    GameScene* game = start();
    int narration = AudioEngine::play2d("game3_7_en/narr_op.mp3");
    game->menuStopCallback(nullptr);
    // Coming back to the foreground normally resumes the sound. A game paused by its own panel
    // must stay quiet until its resume button is used, and then everything goes on.
    AppShell shell;
    shell.applicationDidEnterBackground();
    shell.applicationWillEnterForeground();
    EXPECT_FALSE(h.audio().isMusicPlaying());
    EXPECT_EQ(AudioEngine::getState(narration), SoundState::Paused);
    h.step(1.0f);
    EXPECT_TRUE(game->isPaused);

    game->menuResumeCallback(game->pauseResumeItem);
    EXPECT_TRUE(h.audio().isMusicPlaying());
    EXPECT_EQ(AudioEngine::getState(narration), SoundState::Playing);
}

TEST_F(GameSceneTest, HomeInThePanelLeavesWithAThreeSecondFade) {
    GameScene* game = start();
    game->menuStopCallback(nullptr);
    MenuItem* home = panelButton(0);
    tapItem(home);
    // Disabled at once, so that a second press during the fade cannot start leaving again.
    EXPECT_FALSE(home->isEnabled());
    // Emptied: the new menu holds only the sheets it loads itself.
    EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("data_game.plist"));
    EXPECT_EQ(audioCalls("engine", "stopAll").empty(), false);
    // One second in, the 3 s fade is still the running scene; the next step makes 3.1 s and the
    // menu has taken over.
    h.step(1.0f);
    EXPECT_NE(dynamic_cast<TransitionScene*>(h.director().getRunningScene()), nullptr);
    h.step(2.1f);
    EXPECT_EQ(dynamic_cast<TransitionScene*>(h.director().getRunningScene()), nullptr);
    EXPECT_EQ(runningLayer(), "MainScene");
}

// Leaving frees the pictures the game's cached animations showed: the menu shows none of
// them, and a kept sheet is megabytes beside the menu's own pictures.
TEST_F(GameSceneTest, LeavingLetsGoOfThePicturesOfItsAnimations) {
    GameScene* game = start();
    // The Ref keeps the texture alive after the caches drop it, so its count can still be read at
    // the end. Any count above 1 there means something else still holds the picture.
    Ref<Texture2D> effects(TextureCache::getInstance()->getTextureForKey("img_effect.png"));
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(AnimationCache::getInstance()->getAnimation("effect_anim"), nullptr);
    game->menuStopCallback(nullptr);
    tapItem(panelButton(0));
    h.step(3.2f);
    ASSERT_EQ(runningLayer(), "MainScene");
    EXPECT_EQ(effects->referenceCount(), 1);  // this test's hold alone
}

// A game's timed step still pending when the child leaves must not build anything in the 3 s
// the old scene fades: not on the layer, and not on a node as deep as a game's pieces sit.
TEST_F(GameSceneTest, LeavingWithATimedStepPendingBuildsNothingDuringTheFade) {
    GameScene* game = start();
    int built = 0;
    // Makes a new sequence on each call, because an action instance drives one target and two
    // nodes need one each. Both raise the same counter.
    auto step = [&] {
        return Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++built; }));
    };
    // Builds a chain of five nested nodes, so that stopping just the layer's own actions, or those
    // of its direct children, would not be enough to pass.
    Node* deep = game;
    for (int level = 0; level < 5; ++level) {
        auto child = Node::create();
        deep->addChild(child);
        deep = child.get();
    }
    game->runAction(step());
    deep->runAction(step());
    game->menuStopCallback(nullptr);
    game->menuExitCallback(panelButton(0));
    // The steps were due 0.5 s after they were started, well inside the 3 s fade, so a count of 0
    // means they were stopped and not merely late.
    h.step(3.2f);
    EXPECT_EQ(runningLayer(), "MainScene");
    EXPECT_EQ(built, 0);
}

TEST_F(GameSceneTest, ExitQuestionYesLeavesAndNoKeepsTheGame) {
    struct Case {
        int index;
        int boxTag;
        bool leaves;
    };
    // Button 1 is yes. Button 0 keeps the game when the box has tag 0, but leaves when the tag is
    // 1.
    for (Case c : {Case{1, 0, true}, Case{0, 0, false}, Case{0, 1, true}}) {
        GameScene* game = start();
        game->menuConfirmExitCallback(nullptr);
        ToastBox* box = h.first<ToastBox>();
        ASSERT_NE(box, nullptr);
        // The tag is read when a button is pressed, so it can be set on the box that is already
        // open.
        box->setTag(c.boxTag);
        tapItem(box->getButton(c.index));
        EXPECT_EQ(h.first<ToastBox>(), nullptr);
        EXPECT_EQ(game->isExiting, c.leaves) << c.index << "/" << c.boxTag;
        // Leaving also pauses the game, so nothing in it runs on during the fade; answering no
        // must leave it unpaused.
        EXPECT_EQ(game->isPaused, c.leaves);
        h.step(3.2f);
        EXPECT_EQ(runningLayer(), c.leaves ? "MainScene" : "SlotGame");
    }
}

TEST_F(GameSceneTest, TouchStartRefusesForATenthOfASecondAndWaitsWhilePaused) {
    GameScene* game = start();
    EXPECT_TRUE(game->touchStart());
    // Only 0.05 s after the accepted touch, so the next one is refused; with the further 0.1 s it
    // is 0.15 s and a touch is accepted again.
    h.step(0.05f);
    EXPECT_FALSE(game->touchStart());
    h.step(0.1f);
    EXPECT_TRUE(game->touchStart());

    game->menuStopCallback(nullptr);
    // Half a second is far more than the tenth, yet the touch is refused because the game is
    // paused. The 0.15 s after the resume is game time again and lets the next one through.
    h.step(0.5f);
    EXPECT_FALSE(game->touchStart());
    game->menuResumeCallback(game->pauseResumeItem);
    h.step(0.15f);
    EXPECT_TRUE(game->touchStart());
}

TEST_F(GameSceneTest, ShowEffectLeavesNothingAfterItsTenFrames) {
    GameScene* game = start();
    size_t before = game->getChildrenCount();
    game->showEffect({300, 200});
    ASSERT_EQ(game->getChildrenCount(), before + 1);
    // The newest child is the star. The pointer is used only before the effect ends, as the star
    // is then removed.
    Node* star = game->getChildren().back().get();
    EXPECT_EQ(star->getLocalZOrder(), GameScene::kEffectZ);
    EXPECT_FLOAT_EQ(star->getScale(), 1.2f);
    // Ten frames of 0.05 s last 0.5 s: the star is still there at 0.45 s and gone at 0.55 s.
    h.step(0.45f);
    EXPECT_EQ(game->getChildrenCount(), before + 1);
    h.step(0.1f);
    EXPECT_EQ(game->getChildrenCount(), before);
}

TEST_F(GameSceneTest, SoundHelpersFollowTheSwitchAndStopEffectRestoresVolumes) {
    GameScene* game = start();
    // A marker value: with the sound off playNarration must neither play nor overwrite the id, and
    // with it on the id must become that of the new sound.
    game->narrationId = 42;
    Util::getInstance()->setIsBackground(false);
    h.audio().clear();
    game->playEffect("sound/ui_base_4.mp3", true);
    game->playNarration("game3_7_en/title.mp3");
    EXPECT_TRUE(audioCalls("engine", "play").empty());
    EXPECT_EQ(game->narrationId, 42);

    Util::getInstance()->setIsBackground(true);
    game->playNarration("game3_7_en/title.mp3");
    EXPECT_NE(game->narrationId, 42);
    game->playEffect("sound/ui_base_4.mp3", true);
    EXPECT_TRUE(audioCalls("engine", "play").back().loop);

    // Stops the looping effect and the narration alike and sets both volumes to their normal
    // values, 0.7 for music and 0.8 for effects.
    game->stopEffect();
    EXPECT_FALSE(h.audio().isAnythingPlaying());
    EXPECT_FLOAT_EQ(MusicEffectsPlayer::getInstance()->getBackgroundMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(MusicEffectsPlayer::getInstance()->getEffectsVolume(), 0.8f);
}

TEST_F(GameSceneTest, RewardItemsFlyIntoTheSlotsInAwardOrder) {
    GameScene* game = start();
    SpriteFrame* item = SpriteFrameCache::getInstance()->getSpriteFrameByName("icon_star.png");
    ASSERT_NE(item, nullptr);
    h.audio().clear();
    // The item's number picks its voice file, 3 giving card_3.mp3. While the pop-up shows, the
    // music drops to half, 0.7 to 0.35.
    game->showGetItemPopup(item, 3);
    EXPECT_FLOAT_EQ(MusicEffectsPlayer::getInstance()->getBackgroundMusicVolume(), 0.35f);
    EXPECT_TRUE(played("game3_7_en/card_3.mp3"));
    EXPECT_TRUE(played("sound/game_base_3.mp3"));
    // The second award comes while the first pop-up is still open, so the order of the slots and
    // the return of the music volume are tested with two overlapping.
    h.step(0.1f);
    game->showGetItemPopup(item, 1);

    h.step(1.0f);  // the first has popped up and is flying
    // Collected items are tagged 10 plus their place in the award order, clear of the slots' tags
    // 0 to 3: the first is 10, the second 11.
    Node* first = game->cardLayer->getChildByTag(10);
    ASSERT_NE(first, nullptr);
    h.step(2.2f);
    Node* second = game->cardLayer->getChildByTag(11);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(game->collectedCount, 2);
    EXPECT_EQ(game->collectedItems[0], 3);
    EXPECT_EQ(game->collectedItems[1], 1);
    // Place follows the order of the awards, not the item's number: item 3 came first and lies in
    // slot 0, item 1 in slot 1.
    EXPECT_EQ(first->getPosition(), game->cardLayer->getChildByTag(0)->getPosition());
    EXPECT_EQ(second->getPosition(), game->cardLayer->getChildByTag(1)->getPosition());
    EXPECT_FLOAT_EQ(first->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(MusicEffectsPlayer::getInstance()->getBackgroundMusicVolume(), 0.7f);
    for (const auto& child : game->getChildren())
        EXPECT_NE(child->getLocalZOrder(), 100) << "the pop-up layers are gone";
}

TEST_F(GameSceneTest, RewardItemsBeyondTheSlotsAreNotRecorded) {
    GameScene* game = start();
    SpriteFrame* item = SpriteFrameCache::getInstance()->getSpriteFrameByName("icon_star.png");
    // Two awards more than the four slots. Tag 14 would be the fifth item, which must neither be
    // added to the layer nor counted.
    for (int i = 0; i < 6; ++i) {
        game->showGetItemPopup(item, i);
        h.step(1.1f);
    }
    h.step(1.1f);
    EXPECT_EQ(game->collectedCount, 4);
    EXPECT_EQ(game->cardLayer->getChildByTag(14), nullptr);
}

TEST_F(GameSceneTest, WithSoundOffRewardsAreSilentAndLeaveTheMusicVolume) {
    GameScene* game = start();
    Util::getInstance()->setIsBackground(false);
    h.audio().clear();
    game->showGetItemPopup(SpriteFrameCache::getInstance()->getSpriteFrameByName("icon_star.png"),
                           0);
    h.step(2.2f);
    EXPECT_TRUE(audioCalls("engine", "play").empty());
    // The music volume is not touched at all: lowering and restoring it as usual would end at an
    // audible level although the sound is off.
    EXPECT_TRUE(audioCalls("music", "volume").empty());
    EXPECT_EQ(game->collectedCount, 1);
}

TEST_F(GameSceneTest, EndingButtonWorksAfterThreeSecondsAndLeaves) {
    GameScene* game = start(1);
    // Lets the opening's 2 s back key timer run out before the ending is built.
    h.step(2.1f);
    game->initEndingScene();
    EXPECT_TRUE(game->isEnding);
    EXPECT_FALSE(game->optionMenu->isEnabled());
    EXPECT_TRUE(h.audio().musicPath().find("sound/end.mp3") != std::string::npos);
    h.step(1.6f);
    EXPECT_TRUE(played("game3_1_en/narr_ed.mp3"));

    // Too early, 1.6 s into the ending: the tap is ignored. At 3.1 s the same tap works and starts
    // the fade to the menu.
    h.tap({512, 300});
    EXPECT_EQ(runningLayer(), "SlotGame");
    h.step(1.5f);
    h.tap({512, 300});
    EXPECT_TRUE(h.logContains("GameScene - menuReStartCallback"));
    h.step(3.2f);
    EXPECT_EQ(runningLayer(), "MainScene");
}

TEST_F(GameSceneTest, EndingFaceIsSizedMirroredAndPlacedByItsChinOffset) {
    struct Case {
        int width, index;
        bool shown;
    };
    // A negative width mirrors the face: -120 gives a negative x scale while the height still uses
    // 120. An index of -1 means that no face is shown.
    for (Case c : {Case{160, 1, true}, Case{-120, 1, true}, Case{160, -1, false}}) {
        GameScene* game = start(1);
        // Replaces what start() read from the strings file; this has to happen before
        // initEndingScene(), which places the face from these fields.
        game->edFaceWidth = c.width;
        game->edFaceIndex = c.index;
        game->edFaceRotation = 0;
        game->edFacePos = {850, 174};
        game->initEndingScene();
        Sprite* face = nullptr;
        for (Sprite* s : h.findAll<Sprite>())
            if (s->getFileName() == "face0_1.png") face = s;
        ASSERT_EQ(face != nullptr, c.shown) << c.width << "/" << c.index;
        if (!face) continue;
        Size size = face->getContentSize();
        EXPECT_FLOAT_EQ(face->getScaleX() * size.width, float(c.width));
        EXPECT_FLOAT_EQ(face->getScaleY() * size.height, float(std::abs(c.width)));
        EXPECT_EQ(face->getOpacity(), 0);
        if (c.width > 0) {
            // The shipped face ends in the byte 10: the chin lies 10 picture points lower.
            EXPECT_NEAR(face->getPositionX(), 850, 1e-3);
            // The offset shrinks with the picture: for a face 320 points wide, width 160 gives
            // scale 0.5, and y becomes 174 - 0.5 * 10 = 169.
            EXPECT_NEAR(face->getPositionY(), 174 - face->getScaleX() * 10, 1e-3);
        }
        // The face starts fully transparent and must have faded in completely by now.
        h.step(1.1f);
        EXPECT_EQ(face->getOpacity(), 255);
    }
}
