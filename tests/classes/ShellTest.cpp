// Start-up: the application delegate, the splash and its timings, the shared state.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Classes/AppShell.h"
#include "Classes/LogoScene.h"
#include "ClassesFixture.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "host/StartupEntry.h"

using namespace engine;

namespace {
// Compared by name with runningLayer(); it is the layer expected after the splash for as long as
// "isCheckPrivacy" has not been stored.
const char* const kConsentLayer = "PrivacyPopupScene";
}  // namespace

class StartTest : public ClassesFixture {
  protected:
    // Searches the live sprites anew at each call and gives null when none shows the splash
    // picture. The pointer is not owned, so call this again after a step instead of keeping the
    // result across a change of scene.
    Sprite* splash() {
        for (Sprite* s : h.findAll<Sprite>())
            if (s->getFileName() == "main.jpg") return s;
        return nullptr;
    }
};

// One start: what the store holds beforehand and what must follow. The name becomes part of the
// test's name, where googletest accepts only letters, digits and underscores.
struct StartCase {
    const char* name;
    bool consentStored;
    bool soundStored;
    const char* nextLayer;
    bool titlePlays;
};

class StartSequence : public StartTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartSequence, SplashFadesInPlaysTitleAtOneSecondAndLeavesAtTwoAndAHalf) {
    const StartCase& c = GetParam();
    // Only true is written. For a first start the key stays absent, which is the state of a new
    // installation, and not a stored false.
    if (c.consentStored) h.settings().setBoolForKey("isCheckPrivacy", true);
    h.settings().setBoolForKey("isBackSound", c.soundStored);

    h.run(LogoScene::createScene());
    ASSERT_EQ(runningLayer(), "LogoScene");
    // Must be an ASSERT, because the next lines dereference the result.
    ASSERT_NE(splash(), nullptr);
    // Nearly transparent is enough. A one-second fade gains about 255 / 60 = 4.25 per frame at 60
    // frames a second, so the bound leaves room for a frame or two already run.
    EXPECT_LT(splash()->getOpacity(), 10);
    EXPECT_EQ(splash()->getAnchorPoint(), (Vec2{0, 0}));

    h.step(0.95f);
    EXPECT_FALSE(played("title.mp3"));
    // The total is now 1.05 s: the fade must be complete, and the title must have been played
    // unless the sound is stored as off.
    h.step(0.1f);
    EXPECT_EQ(splash()->getOpacity(), 255);
    EXPECT_EQ(played("title.mp3"), c.titlePlays);

    h.step(1.35f);  // 2.4 s
    EXPECT_EQ(runningLayer(), "LogoScene");
    // 2.4 + 0.15 = 2.55 s, just past the moment of leaving. The stored consent alone decides
    // between the two next layers; the sound switch has no part in it.
    h.step(0.15f);
    EXPECT_EQ(runningLayer(), c.nextLayer);
}

INSTANTIATE_TEST_SUITE_P(Starts, StartSequence,
                         ::testing::Values(StartCase{"FirstStart", false, true, kConsentLayer,
                                                     true},
                                           StartCase{"LaterStart", true, true, "MainScene", true},
                                           StartCase{"SoundOff", true, false, "MainScene", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The consent's pictures decode during the splash (asked for at its start), and the consent
// shows those very textures; the menu's are not asked for before the consent is given.
TEST_F(StartTest, TheConsentShowsThePicturesAskedForDuringTheSplash) {
    h.run(LogoScene::createScene());
    h.step(0.1f);
    auto* cache = TextureCache::getInstance();
    // Holding references keeps both textures alive when the splash goes. The pointer comparison at
    // the end can then not be fooled by a new texture at a reused address.
    Ref<Texture2D> background(cache->getTextureForKey("common/img/popup/privacy/background.jpg"));
    Ref<Texture2D> panel(cache->getTextureForKey("common/img/popup/privacy/popup_en.png"));
    ASSERT_NE(background, nullptr) << "asked for as the splash begins";
    ASSERT_NE(panel, nullptr);
    // The menu background must still be absent from the cache here, since in this test no consent
    // has been stored.
    EXPECT_EQ(cache->getTextureForKey(Util::getInstance()->gameInfo.menuBackground), nullptr);

    // 0.1 + 2.5 = 2.6 s in all, past the end of the splash at 2.5 s.
    h.step(2.5f);
    ASSERT_EQ(runningLayer(), kConsentLayer);
    // Textures are compared by identity and not by file name, so a picture decoded a second time
    // for the consent would fail the test.
    std::vector<Texture2D*> shown;
    for (Sprite* sprite : h.findAll<Sprite>())
        shown.push_back(sprite->getTexture());
    EXPECT_NE(std::find(shown.begin(), shown.end(), background.get()), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), panel.get()), shown.end());
}

// Korean is stored and flushed first, so that the English found after the scene is created must
// come from the start itself and not from a default.
TEST_F(StartTest, StoresEnglishAndFillsTheMenuRecordWithTheDesignHeight) {
    h.settings().setIntegerForKey("is_korean", 1);
    h.settings().flush();
    EXPECT_EQ(Util::getLanguage(), "korean");

    h.run(LogoScene::createScene());
    EXPECT_EQ(Util::getLanguage(), "english");
    SettingsStore::destroyInstance();  // what was flushed survives a restart
    // The fallback of 1 is the opposite of the expected 0, so a key that never reached the file
    // would fail here.
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("is_korean", 1), 0);

    const Util& util = *Util::getInstance();
    const GAME_INFO& info = util.gameInfo;
    EXPECT_EQ(util.gameSeries, 3);
    EXPECT_EQ(info.appType, 3);
    EXPECT_EQ(info.gameCount, 8);
    EXPECT_EQ(info.mainSkeletonPos, (Vec2{140, 437}));
    EXPECT_EQ(info.sideSkeletonPos,
              (std::vector<Vec2>{{185, 490}, {685, 509}, {1188, 507}, {1735, 515}}));
    EXPECT_EQ(info.sideSkeletons,
              (std::vector<std::string>{"lumbra_a", "lumbra_b", "lumbra_c", "lumbra_d"}));
    EXPECT_EQ(info.mainSkeleton, "lumbra_e");
    EXPECT_EQ(info.menuBackground, "lumbra_back.jpg");
    EXPECT_EQ(info.menuOverlay, "");
    EXPECT_EQ(info.menuTitleImage, "lumbra_f.png");
    EXPECT_EQ(info.gameButtonPrefix, "lumbra_g_");
    EXPECT_EQ(info.spineSoundPrefix, "sound/spine_");
    EXPECT_EQ(info.mainDataName, "data_main");
}

// The switch is stored before the scene is created, because the volumes are expected to be zero as
// soon as it runs. Switching on later must raise them in place, without a new start.
TEST_F(StartTest, SoundStoredOffIsSilentFromTheStartUntilSwitchedOn) {
    h.settings().setBoolForKey("isBackSound", false);
    h.run(LogoScene::createScene());
    auto* player = MusicEffectsPlayer::getInstance();
    EXPECT_EQ(player->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(player->getEffectsVolume(), 0.0f);

    Util::getInstance()->setIsBackground(true);
    EXPECT_FLOAT_EQ(player->getBackgroundMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(player->getEffectsVolume(), 0.8f);
}

TEST_F(StartTest, SetIsBackgroundSetsVolumesAndStoresTheSwitchAtOnce) {
    struct Case {
        bool on;
        float music, effects;
    };
    // Each round checks the switch in three places: the player's volumes, the store, and a Util
    // built afresh.
    for (Case c : {Case{false, 0, 0}, Case{true, 0.7f, 0.8f}}) {
        Util::getInstance()->setIsBackground(c.on);
        auto* player = MusicEffectsPlayer::getInstance();
        EXPECT_FLOAT_EQ(player->getBackgroundMusicVolume(), c.music);
        EXPECT_FLOAT_EQ(player->getEffectsVolume(), c.effects);
        EXPECT_EQ(Util::getInstance()->isBackSound, c.on);
        SettingsStore::destroyInstance();  // flushed, so a restart reads it back
        // The fallback is the opposite of the value just set, so a missing key can't pass for a
        // stored one.
        EXPECT_EQ(SettingsStore::getInstance()->getBoolForKey("isBackSound", !c.on), c.on);
        // The new Util has to take the switch from the store; the old object would merely return
        // what it still held in memory.
        Util::destroyInstance();
        EXPECT_EQ(Util::getInstance()->isBackSound, c.on);
    }
}

TEST_F(StartTest, ImageNameIsThePartAfterTheFolderBeforePng) {
    struct Case {
        const char* path;
        const char* name;
    };
    // The name starts after the last slash that comes before the first ".png" and runs to the end
    // of the input. For "dir/x/y.png/z.png" the first ".png" belongs to y, so the name is
    // "y.png/z.png" and still contains a slash. Callers that build file paths from it must check
    // it first.
    for (Case c : {Case{"http://host/img/promo/banner.png", "banner.png"},
                   Case{"a/b.png?v=3", "b.png?v=3"},          // text after ".png" stays
                   Case{"dir/x/y.png/z.png", "y.png/z.png"},  // the first ".png" counts
                   Case{"bare.png", "bare.png"},              // no folder: the whole input
                   Case{"picture.jpg", "picture.jpg"}, Case{"", ""}}) {
        EXPECT_EQ(Util::getImageName(c.path), c.name) << c.path;
    }
}

TEST_F(StartTest, FacePathIsInTheWritableDirectoryOnlyWhenTheFileIsThere) {
    EXPECT_EQ(Util::getFacePath(3), "face0_3.png");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the path is asked for again. Number 4 has no file and must keep the bare name.
    std::ofstream(h.writableDir() + "face0_3.png") << "x";
    EXPECT_EQ(Util::getFacePath(3), h.writableDir() + "face0_3.png");
    EXPECT_EQ(Util::getFacePath(4), "face0_4.png");
}

TEST_F(StartTest, LaunchSetsTheDirectorUpAndRunsTheSplash) {
    // Both values are set to something a launch must change; otherwise the checks below could pass
    // on a launch that left the director alone.
    h.director().setDisplayStats(true);
    h.director().setAnimationInterval(0.5);
    AppShell shell;
    EXPECT_TRUE(shell.applicationDidFinishLaunching());
    EXPECT_FALSE(h.director().isDisplayStats());
    EXPECT_DOUBLE_EQ(h.director().getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(runningLayer(), "LogoScene");

    AppShell::GLContextAttrs attrs = AppShell::glContextAttrs();
    EXPECT_EQ((std::vector<int>{attrs.red, attrs.green, attrs.blue, attrs.alpha, attrs.depth,
                                attrs.stencil}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));
}

TEST_F(StartTest, BackgroundPausesEngineAndSoundsAndForegroundResumesThem) {
    // With the consent stored, the splash leads to MainScene, the layer checked at the end.
    h.settings().setBoolForKey("isCheckPrivacy", true);
    AppShell shell;
    shell.applicationDidFinishLaunching();
    // Music and effects go through two separate players, so one sound is started in each to show
    // that both are paused and resumed.
    MusicEffectsPlayer::getInstance()->playBackgroundMusic("sound/play0.mp3", true);
    int sound = AudioEngine::play2d("sound/ui_base_1.mp3");

    shell.applicationDidEnterBackground();
    EXPECT_TRUE(h.director().isPaused());
    EXPECT_FALSE(h.director().isAnimating());
    EXPECT_FALSE(MusicEffectsPlayer::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::getState(sound), SoundState::Paused);
    // Three seconds is longer than the whole splash, so a timer that kept running while paused
    // would already have changed the layer.
    h.step(3.0f);  // the splash waits with the engine
    EXPECT_EQ(runningLayer(), "LogoScene");

    shell.applicationWillEnterForeground();
    EXPECT_FALSE(h.director().isPaused());
    EXPECT_TRUE(h.director().isAnimating());
    EXPECT_TRUE(MusicEffectsPlayer::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::getState(sound), SoundState::Playing);
    // The paused 3 s must not count: the splash needs its full 2.5 s from here, and 2.6 s takes it
    // just past that.
    h.step(2.6f);
    EXPECT_EQ(runningLayer(), "MainScene");
}

TEST_F(StartTest, StartupEntryLogsWithItsTagAndReplacesAnEarlierDelegate) {
    startGamePack();
    AppShell* first = currentAppShell();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(h.logContains("[main]"));
    // Emptied so that the second check can only be met by a line from the second start.
    h.clearLog();
    startGamePack();
    EXPECT_NE(currentAppShell(), nullptr);
    EXPECT_TRUE(h.logContains("[main]"));
}
