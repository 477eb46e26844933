/*
 * Fills the shared menu record, shows the splash and hands over to the next scene. The order in
 * init() matters: initGameType() runs before makeBg() because prefetching the menu's pictures
 * reads their names from the record. From there two waits on the content folder run side by side:
 * one starts at once and prefetches pictures, the other begins after the 2.5 s sequence and
 * changes the scene. Each looks up the stored consent when it runs, so both choose the scene by
 * the same rule.
 */
#include "Classes/LogoScene.h"

#include "Classes/HostBridge.h"
#include "Classes/MainScene.h"
#include "Classes/Util.h"
#include "Classes/popups/PrivacyPopupScene.h"
#include "common/GameCatalog.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

using namespace engine;

Ref<Scene> LogoScene::createScene() {
    auto scene = Scene::create();
    auto layer = make<LogoScene>();
    layer->init();
    scene->addChild(layer);
    return scene;
}

bool LogoScene::init() {
    if (!Layer::init()) return false;
    initGameType();
    makeBg();
    return true;
}

void LogoScene::initGameType() {
    auto* store = SettingsStore::getInstance();
    store->setIntegerForKey(Util::kKoreanKey, 0);
    store->flush();

    Util* util = Util::getInstance();
    float h = Director::getInstance()->getWinSize().height;
    GAME_INFO& info = util->gameInfo;
    // Resetting the record first keeps a second run from appending to the side lists below, which
    // would then hold eight entries instead of four.
    info = GAME_INFO{};
    info.appType = 3;
    info.gameCount = GameCatalog::kGameCount;
    info.menuBackground = "lumbra_back.jpg";
    info.menuOverlay = "";
    info.mainSkeletonPos = {140, h - 177};
    const Vec2 sidePositions[] = {{185, h - 124}, {685, h - 105}, {1188, h - 107}, {1735, h - 99}};
    for (int i = 0; i < 4; ++i) {
        info.sideSkeletonPos.push_back(sidePositions[i]);
        // i = 0 to 3 gives "lumbra_a" to "lumbra_d", each paired with the position at the same
        // index.
        info.sideSkeletons.push_back(std::string("lumbra_") + static_cast<char>('a' + i));
    }
    info.mainSkeleton = "lumbra_e";
    info.menuTitleImage = "lumbra_f.png";
    info.gameButtonPrefix = "lumbra_g_";
    info.spineSoundPrefix = "sound/spine_";
    info.mainDataName = "data_main";
    util->gameSeries = 3;

    // The players start at full volume; a switch stored as off must be silent from the start.
    util->applySoundVolumes();
}

void LogoScene::makeBg() {
    auto splash = Sprite::create("main.jpg");
    splash->setAnchorPoint({0, 0});
    splash->setOpacity(0);
    addChild(splash);
    splash->runAction(FadeIn::create(1.0f));
    // The menu follows the splash when the consent was given, the consent screen otherwise:
    // its pictures decode meanwhile.
    HostBridge::current().whenContentReady(".", [] {
        if (consented())
            MainScene::prefetchPictures();
        else
            PrivacyPopupScene::prefetchPictures();
    });

    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { playTitle(); }),
                               DelayTime::create(1.5f), CallFunc::create([this] {
                                   // What follows needs the content beyond the splash's own.
                                   Ref<LogoScene> self(this);
                                   // The host may run this callback much later, so it holds a
                                   // reference that keeps the layer alive until then.
                                   HostBridge::current().whenContentReady(
                                       ".", [self] { self->goNextScene(); });
                               })));
}

void LogoScene::playTitle() {
    if (Util::getInstance()->isBackSound) AudioEngine::play2d("title.mp3", false, 1.0f);
}

bool LogoScene::consented() {
    return SettingsStore::getInstance()->getBoolForKey("isCheckPrivacy", false);
}

void LogoScene::goNextScene() {
    // This must come before the next scene is created: MainScene loads its sprite frames while it
    // is being built, and clearing afterwards would drop them.
    MainScene::forgetAllButPrefetched();  // the splash is shown once
    Ref<Scene> next = consented() ? MainScene::createScene() : PrivacyPopupScene::createScene();
    Director::getInstance()->replaceScene(next);
}
