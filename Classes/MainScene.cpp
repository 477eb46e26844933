/*
 * Builds the main menu, runs the start-up check and launches the chosen game. init() loads the
 * sheets and puts up the scenery, and makeBg() ends by requesting the init data; the result leads
 * either to one notice or to the header and game buttons. Notices are tagged children of this
 * layer, which is how the back key finds the ones it may close. touchEnabled_ works as a launch
 * latch: once a game button clears it, further launches, character touches and the promotion are
 * refused. Callbacks that can arrive late hold a reference to the menu or check alive_ first.
 */
#include "Classes/MainScene.h"

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "Classes/AppConfig.h"
#include "Classes/CachedPictures.h"
#include "Classes/CommonRPC.h"
#include "Classes/FrameAnimation.h"
#include "Classes/HostBridge.h"
#include "Classes/MenuLandscape.h"
#include "Classes/MyMenuItem.h"
#include "Classes/PrefetchedPictures.h"
#include "Classes/ScaleMenuItem.h"
#include "Classes/Util.h"
#include "Classes/games/GameHiddenPic.h"
#include "Classes/games/GameJigsawPuzzle.h"
#include "Classes/games/GameMusic.h"
#include "Classes/games/GameSameCard.h"
#include "Classes/games/GameSketchBook.h"
#include "Classes/games/GameSlidingPuzzle.h"
#include "Classes/games/GameSticker.h"
#include "Classes/games/GameWrongPic.h"
#include "Classes/popups/AdAppPopup.h"
#include "Classes/popups/CommonPopup.h"
#include "Classes/popups/OptionPopup.h"
#include "Classes/popups/ToastBox.h"
#include "common/GameCatalog.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/TransitionFade.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/spine/Atlas.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {
constexpr int kHeaderZ = 3;
// This one orders children of the content layer, while the header and the notices are ordered
// within the menu layer itself, so the two sets of numbers do not compete directly.
constexpr int kGameMenuZ = 2;
constexpr int kPopupZ = 180;
constexpr int kLoadingZ = 185;
constexpr int kNetworkErrorZ = 190;
constexpr int kQuitZ = 200;  // above every notice, so the back key can always be answered
constexpr int kGameCount = GameCatalog::kGameCount;
constexpr float kHeaderNarrow = 112;  // pictures up to this width are scaled up to it
constexpr float kHeaderWide = 105;    // wider ones down to this

Util& util() {
    return *Util::getInstance();
}

// The layout is given as distances from the top edge while y grows upwards, so callers subtract
// from this height: in a window 768 high the title stands at 768 - 428 = 340.
float winHeight() {
    return Director::getInstance()->getWinSize().height;
}

bool soundOn() {
    return util().isBackSound;
}

void playClick() {
    if (soundOn()) AudioEngine::play2d("sound/ui_base_2.mp3", false, 1.0f);
}

// The button index is ignored, so whichever button reports back, the app ends.
void exitApp(int /*buttonIndex*/) {
    Application::exit(0);
}
}  // namespace

Ref<Scene> MainScene::createScene() {
    auto scene = Scene::create();
    auto layer = make<MainScene>();
    layer->init();
    scene->addChild(layer);
    return scene;
}

// The start-up reply holds only a weak pointer to this flag. After destruction it either fails to
// lock it or reads false, and in both cases leaves the dead menu alone.
MainScene::~MainScene() {
    *alive_ = false;
}

bool MainScene::init() {
    if (!Layer::init()) return false;
    touchEnabled_ = true;
    addListeners();
    stringTable_ = StringTable::load("strings_game" + util().langSuffix + ".xml");
    // The sheets must be in the frame cache before makeBg() and the later button building ask for
    // pictures from them.
    loadResources();
    util().applySoundVolumes();  // the music starts also with the sound off, silently
    MusicEffectsPlayer::getInstance()->playBackgroundMusic("back.mp3", true);
    auto content = Layer::create();
    addChild(content);
    // Set before makeBg(), which adds the landscape, the characters and the title to this layer.
    contentLayer_ = content.get();
    makeBg();
    PrefetchedPictures::clear();
    return true;
}

// Reads the file names from the shared game record, so that record has to be filled before this is
// called.
void MainScene::prefetchPictures() {
    const GAME_INFO& info = util().gameInfo;
    for (const std::string& file :
         {info.menuBackground, info.menuTitleImage, info.mainDataName + ".png",
          std::string("img_box.png"), std::string("img_icon.png"),
          std::string("image/main/button_ad.png"), std::string("image/main/button_setup.png")})
        PrefetchedPictures::add(file);
    std::vector<std::string> skeletons = info.sideSkeletons;
    skeletons.push_back(info.mainSkeleton);
    for (const std::string& name : skeletons) {
        // A skeleton's pictures are named inside its atlas, so the atlas is read here just to
        // learn its pages. "lumbra_e" leads to "lumbra_e.atlas", an empty name to "all.atlas"; an
        // atlas that cannot be read is skipped and the others are still prefetched.
        Ref<Atlas> atlas = Atlas::createFromFile((name.empty() ? "all" : name) + ".atlas");
        if (!atlas) continue;
        for (const AtlasPage& page : atlas->pages())
            PrefetchedPictures::add(page.texture);
    }
}

// Call this before the next scene loads its sheets. The frame cache is emptied completely, even
// for sheets whose pictures were prefetched, and loadResources() registers those frames again.
void MainScene::forgetAllButPrefetched() {
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTexturesExcept(PrefetchedPictures::all());
}

void MainScene::addListeners() {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* touch, Event* event) {
        return onTouchBegan(touch, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

void MainScene::loadResources() {
    auto* frames = SpriteFrameCache::getInstance();
    const std::string& sheet = util().gameInfo.mainDataName;
    frames->addSpriteFramesWithFile(sheet + ".plist", sheet + ".png");
    frames->addSpriteFramesWithFile("img_box.plist", "img_box.png");
    frames->addSpriteFramesWithFile("img_icon.plist", "img_icon.png");
    FrameAnimation::cacheLoading();  // plays for as long as the loading layer is shown
}

void MainScene::makeBg() {
    // The header menu starts empty and is filled by setHeader() only after a successful start-up,
    // so until then the scenery shows without buttons.
    auto header = Menu::create();
    header->setAnchorPoint({0, 0});
    header->setPosition(0, 0);
    addChild(header, kHeaderZ);
    headerMenu_ = header.get();

    const GAME_INFO& info = util().gameInfo;
    auto landscape = MenuLandscape::create(info.menuBackground);
    contentLayer_->addChild(landscape);
    characters_.build(*contentLayer_, *landscape, info);
    addTitle();
    // Kept as the last step because its outcome may lead to setHeader() and makeMenu(), which rely
    // on headerMenu_ and contentLayer_ being set.
    requestInfo();
}

void MainScene::addTitle() {
    auto title = Sprite::create(util().gameInfo.menuTitleImage);
    title->setPosition(512, winHeight() - 428);
    contentLayer_->addChild(title, 1);
}

// --- start-up flow ---

void MainScene::requestInfo() {
    if (!checkInternet()) {
        showNetworkError();
        return;
    }
    showLoading();
    // The callback captures a raw this, which does not keep the menu alive; the weak token is what
    // tells it whether that pointer may still be used.
    std::weak_ptr<bool> alive = alive_;
    CommonRPC::getInstance()->startNetwork([this, alive](bool succeeded) {
        if (auto token = alive.lock(); token && *token) onStartUpResult(succeeded);
    });
}

bool MainScene::checkInternet() {
    // Either kind of connection is enough; the error appears only when both checks answer false.
    return Util::isWifiConnected() || Util::isNetWorkConnected();
}

void MainScene::showLoading() {
    Size win = Director::getInstance()->getWinSize();
    auto layer = LayerColor::create(Color4B{0, 0, 0, 100}, win.width, win.height);
    layer->setAnchorPoint({0, 0});
    layer->setPosition(0, 0);
    // The tag lets onStartUpResult() remove the layer together with its spinner, whatever the
    // result was.
    addChild(layer, kLoadingZ, kLoadingTag);
    auto spinner = Sprite::create();
    spinner->setPosition(win.width / 2, win.height / 2);
    layer->addChild(spinner);
    // Without the cached animation the dimmed layer still appears, just with no moving spinner.
    if (Animation* animation = AnimationCache::getInstance()->getAnimation("load_anim"))
        spinner->runAction(Animate::create(animation));
}

// onKeyReleased() does not look for this popup's tag, so with nothing else open it goes on to the
// quit question, which at z 200 stands above this popup at 190.
void MainScene::showNetworkError() {
    auto popup = make<CommonPopup>(POPUP_NETWORK_ERROR, exitApp);
    popup->setAnchorPoint({0, 0});
    popup->setPosition(0, 0);
    addChild(popup, kNetworkErrorZ, kNetworkErrorTag);
}

// The checks run from the most to the least blocking and the first match wins. After a successful
// reply any activeState other than 1, 0 included, shows maintenance. Then the versions are
// compared: latest 12 against an installed 11 asks for the update, while 12 against 12 completes
// the menu.
void MainScene::onStartUpResult(bool succeeded) {
    removeChildByTag(kLoadingTag);
    if (!succeeded) {
        showNetworkError();
    } else if (util().activeState != 1) {
        showMaintenance();
    } else if (util().latestVersionCode > Util::getVersionCode()) {
        showUpdateNotice();
    } else {
        setHeader();
        showPromotionIfDue();
    }
}

void MainScene::showMaintenance() {
    auto popup = make<CommonPopup>(POPUP_MAINTENANCE, exitApp);
    popup->setAnchorPoint({0, 0});
    popup->setPosition(0, 0);
    addChild(popup, kPopupZ);
}

void MainScene::showUpdateNotice() {
    bool korean = Util::isKorean();
    auto box = ToastBox::create(
        [](ToastBox*, int) { Util::updateApp(); },
        korean ? "새로운 버전으로 업데이트해 주세요." : "Please Update new version.",
        korean ? "확인" : "Ok", "", true);
    addChild(box, kPopupZ, kUpdateTag);
}

void MainScene::showPromotionIfDue() {
    if (!util().isTimeToShowPopup()) return;
    // The delay leaves time for a game button to be pressed first, which is why openPromotion()
    // checks the launch latch again.
    runAction(Sequence::create(DelayTime::create(kPromotionDelay),
                               CallFunc::create([this] { openPromotion(); })));
}

void MainScene::openPromotion() {
    // Once a game is launching the child would never see it: no report, no used-up slot.
    if (!touchEnabled_) return;
    auto popup = make<AdAppPopup>();
    // A popup without a record was never added to the scene, so it goes away with the local
    // reference.
    if (!popup->hasRecord()) return;  // logged by the popup; nothing to show
    popup->setAnchorPoint({0, 0});
    popup->setPosition(0, 0);
    addChild(popup, kPopupZ, kPromotionTag);
}

// --- header and game buttons ---

bool MainScene::pictureLoads(const std::string& path) {
    auto texture = TextureCache::getInstance()->addImage(path);
    // A texture without width counts as not loaded, so a broken download is treated like a missing
    // file.
    return texture && texture->pixelsWide() > 0;
}

float MainScene::headerScale(float width) {
    if (width <= 0) return 1;  // a missing picture: an empty button, nothing to scale
    // Width 56 gives 112 / 56 = 2 and shows 112 wide; width 210 gives 105 / 210 = 0.5 and shows
    // 105. Just past the limit the size steps down: 113 is shown 105 wide, not 112.
    return width <= kHeaderNarrow ? kHeaderNarrow / width : kHeaderWide / width;
}

void MainScene::setHeader() {
    if (headerMenu_->getChildByTag(kMoreAppTag)) return;
    float h = winHeight();
    auto badge = Sprite::create("image/main/button_ad.png");
    badge->setAnchorPoint({0.5f, 0.5f});
    badge->setPosition(145, h - 69);
    // At z 2 the badge lies beneath the header menu at z 3, so the promoted app's icon is drawn
    // over it.
    addChild(badge, 2);

    addHeaderButton(kMoreAppTag, CommonRPC::picturePath(util().moreIconUrl), {102, h - 19}, true);
    addHeaderButton(kYoutubeTag, CommonRPC::picturePath(util().youtubeImageUrl), {216, h - 19},
                    true);
    // The settings picture has a fixed path and keeps its own size; passing false skips both the
    // load check and the scaling.
    addHeaderButton(kSettingsTag, "image/main/button_setup.png", {967, h - 9}, false);

    // The promoted app is seen only when its button is there.
    if (headerMenu_->getChildByTag(kMoreAppTag))
        CommonRPC::getInstance()->setUserAction("show", Util::getPackageID(), Util::getLanguage(),
                                                1, 0, 0, 0, util().morePackage);
    // The game buttons are built even when a downloaded header picture was refused, so a bad
    // download does not block the games.
    makeMenu();
}

void MainScene::addHeaderButton(int tag, const std::string& picture, Vec2 position, bool scaled) {
    // A downloaded picture that is missing or unreadable leaves no empty button behind.
    if (scaled && (picture.empty() || !pictureLoads(picture))) {
        engine::log("MainScene: header picture %s is missing or unreadable; no button",
                    picture.c_str());
        return;
    }
    auto button =
        ScaleMenuItem::create(picture, [this](Object* sender) { callbackHeaderButtons(sender); });
    // With the anchor at the top middle the button hangs from its position, so pictures of
    // different heights line up along their top edge.
    button->setAnchorPoint({0.5f, 1.0f});
    button->setPosition(position);
    button->setTag(tag);
    if (scaled) button->setScale(headerScale(button->getContentSize().width));
    headerMenu_->addChild(button);
}

Vec2 MainScene::gameButtonPosition(int index, float winHeight) {
    static const float columns[] = {122, 316, 511, 707, 902};
    // Five buttons fill the first row and the rest start the second. Index 4 stands at x 902, 386
    // below the top; index 6 takes column 6 % 5 = 1, so x 316, 512 below the top.
    return {columns[index % 5], winHeight - (index < 5 ? 386.0f : 512.0f)};
}

void MainScene::makeMenu() {
    // An earlier menu is taken out first, so calling this again replaces the buttons instead of
    // stacking a second set.
    if (gameMenu_) gameMenu_->removeFromParent();
    auto menu = Menu::create();
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    contentLayer_->addChild(menu, kGameMenuZ);
    gameMenu_ = menu.get();

    const GAME_INFO& info = util().gameInfo;
    float h = winHeight();
    for (int s = 0; s < info.gameCount; ++s) {
        char frame[128];
        // The first two games use a plain number, the others a number with a "-1" ending: with the
        // prefix "lumbra_g_", s = 0 gives "lumbra_g_1.png" and s = 2 gives "lumbra_g_3-1.png".
        if (s < 2) {
            std::snprintf(frame, sizeof frame, "%s%d.png", info.gameButtonPrefix.c_str(), s + 1);
        } else {
            std::snprintf(frame, sizeof frame, "%s%d-%d.png", info.gameButtonPrefix.c_str(), s + 1,
                          1);
        }
        auto button = MyMenuItem::create(frame, [this](Object* sender) { gameCallBack(sender); });
        // The tag is the zero-based game index that gameCallBack() stores for the launch, one less
        // than the number in the picture's name.
        button->setTag(s);
        button->setPosition(gameButtonPosition(s, h));
        menu->addChild(button);
    }
}

void MainScene::callbackHeaderButtons(Object* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    playClick();
    switch (button->getTag()) {
        case kMoreAppTag:
            // The package is copied into the callback, which uses nothing of this menu and so does
            // not depend on it still being there. The click is reported inside the callback, so it
            // counts only when the gate lets the user through.
            Util::throughParentalGate([package = util().morePackage] {
                Util::move_app(package);
                CommonRPC::getInstance()->setUserAction("click", Util::getPackageID(),
                                                        Util::getLanguage(), 1, 0, 0, 0, package);
            });
            break;
        case kYoutubeTag:
            Util::throughParentalGate([link = util().youtubeLink] { Util::moveYoutube(link); });
            break;
        case kSettingsTag: {
            auto popup =
                make<OptionPopup>(CATEGORY_MAIN, [this](int index) { onOptionResult(index); });
            popup->setAnchorPoint({0, 0});
            popup->setPosition(0, 0);
            addChild(popup, kPopupZ, kOptionTag);
            break;
        }
        default:
            break;
    }
}

void MainScene::onOptionResult(int index) {
    log("%s [%d] %s , Button Index : %d", __FILE_NAME__, __LINE__, __func__, index);
    // Index 1 opens the privacy page; any other index is only logged here.
    if (index == 1) showWebView();
}

void MainScene::showWebView() {
    // Korean has its own address; every other language gets the English page.
    const AppConfig& config = AppConfig::current();
    Util::openNativeWebView(Util::getLanguage() == "korean" ? config.privacyUrlKorean
                                                            : config.privacyUrlEnglish);
}

// --- launching a game ---

void MainScene::gameCallBack(Object* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button || !touchEnabled_) return;
    // Both menus and the latch are shut before the wait below. The content may arrive much later,
    // and a second press in the meantime would overwrite gameIndex for the pending launch.
    headerMenu_->setEnabled(false);
    if (gameMenu_) gameMenu_->setEnabled(false);
    touchEnabled_ = false;
    util().gameIndex = button->getTag();
    // The game starts (its title spoken, the fade begun) once its own folder can be read.
    char folder[32];
    // Series 3 and index 0 give "game3_0_en", the same folder finishFullAds() takes the title
    // narration from.
    std::snprintf(folder, sizeof folder, "game%d_%d_en", util().gameSeries, util().gameIndex);
    // The callback keeps a reference, so the menu outlives the wait however long the host takes.
    Ref<MainScene> self(this);
    HostBridge::current().whenContentReady(folder, [self] { self->finishFullAds(); });
}

void MainScene::finishFullAds() {
    log("thema --- x");
    if (soundOn()) {
        char narration[64];
        std::snprintf(narration, sizeof narration, "game%d_%d_en/title.mp3", util().gameSeries,
                      util().gameIndex);
        AudioEngine::play2d(narration, false, 1.0f);
    }
    // The delay runs with the sound off as well, so the launch takes equally long either way.
    runAction(
        Sequence::create(DelayTime::create(kLaunchDelay), CallFunc::create([this] { goGame(); })));
}

// The cached pictures are dropped before the game scene is created, so the clearing cannot hit
// what that scene loads. For an index outside the catalogue the cache is left alone: no scene can
// be created then, and this menu stays on screen.
void MainScene::goGame() {
    // The menu's pictures go with the menu once the fade is over; the game loads its own.
    if (util().gameIndex >= 0 && util().gameIndex < kGameCount) CachedPictures::forgetAll();
    if (Ref<Scene> game = createGameScene(util().gameIndex))
        Director::getInstance()->replaceScene(TransitionFade::create(kGameFade, game));
}

Ref<Scene> MainScene::createGameScene(int index) {
    // Each game's scene by its class name; the catalogue gives the menu's order.
    using Factory = Ref<Scene> (*)();
    // The keys must match the catalogue's class names exactly, since a game is found here by name.
    // A new game needs an entry in both places.
    static const std::map<std::string_view, Factory> factories = {
        {"GameMusic", GameMusic::createScene},
        {"GameSketchBook", GameSketchBook::createScene},
        {"GameSticker", GameSticker::createScene},
        {"GameHiddenPic", GameHiddenPic::createScene},
        {"GameWrongPic", GameWrongPic::createScene},
        {"GameJigsawPuzzle", GameJigsawPuzzle::createScene},
        {"GameSlidingPuzzle", GameSlidingPuzzle::createScene},
        {"GameSameCard", GameSameCard::createScene}};
    const GameCatalog::Entry* game = GameCatalog::at(index);
    if (!game) return nullptr;
    // A catalogue entry whose class name has no factory ends in null just like an index without an
    // entry, and goGame() then changes no scene.
    auto factory = factories.find(game->className);
    return factory != factories.end() ? factory->second() : nullptr;
}

// --- input ---

bool MainScene::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (!touchEnabled_) return false;
    // The sound setting decides only about the voice; the touch is tested against the characters
    // either way.
    characters_.touch(touch->getLocation(), soundOn());
    return false;  // never claimed, so the menus still receive the touch
}

void MainScene::onKeyReleased(KeyCode key, Event* /*event*/) {
    if (key != KeyCode::Back) return;
    // One press closes at most one child, the first found in this order, and then stops. The quit
    // question opens only when none of the four is there, and because its own tag is in the list,
    // a second press takes it away again.
    for (int tag : {kPromotionTag, kOptionTag, kUpdateTag, kQuitTag}) {
        if (Node* open = getChildByTag(tag)) {
            open->removeFromParent();
            return;
        }
    }
    make_finish_popup();
}

// A missing key gives the English fallback, so an empty string table still leaves every button and
// message with a text.
std::string MainScene::text(const std::string& key, const std::string& fallback) const {
    auto it = stringTable_.find(key);
    return it == stringTable_.end() ? fallback : it->second;
}

void MainScene::make_finish_popup() {
    std::string message = text("finish", "Do you want to close the game box?");
    std::string no = text("no", "No");
    std::string yes = text("yes", "Yes");
    auto box = ToastBox::create(
        [](ToastBox*, int index) {
            // Index 1 is the "yes" answer; with any other index the app keeps running.
            if (index == 1) Application::exit(0);
        },
        message.c_str(), no.c_str(), yes.c_str(), true);
    box->delegate = this;
    // The tag must be set for onKeyReleased() to find the box; without it, repeated presses would
    // stack one question upon another.
    box->setTag(kQuitTag);
    box->setName("toast");
    addChild(box, kQuitZ);
}

// Nothing is left to do here, because the callback given to the box already handles the answer.
void MainScene::clickedButtonAtIndex(ToastBox* /*box*/, int /*index*/) {}
