/*
 * Runs the common course of a game: loading, play, pause panel, reward items, ending and the fade
 * back to the menu. initAndPlay stores the setup, builds the scene through init and ends in
 * directPlay, where the game itself takes over. The flags isPaused, inCutScene, isEnding and
 * isExiting decide what touches, the back key and the buttons may do at a given moment. Pausing
 * keeps the set of frozen scheduler targets, and both ways off the panel, resuming and leaving,
 * must wake that set again.
 */
#include "Classes/GameScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "Classes/BlingBling.h"
#include "Classes/CachedPictures.h"
#include "Classes/FrameAnimation.h"
#include "Classes/GameStrings.h"
#include "Classes/MainScene.h"
#include "Classes/MyMenuItem.h"
#include "Classes/StringTable.h"
#include "Classes/Util.h"
#include "Classes/popups/PopupBlocker.h"
#include "Classes/popups/ToastBox.h"
#include "common/GameCatalog.h"
#include "engine/actions/Actions.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/TransitionFade.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {
constexpr int kMaxItems = 10;  // size of collectedItems

// Item slots run along the top from the left, the pause button sits in the top-right corner.
constexpr float kCornerInset = 40;
// Slot i is centred at x = 40 + 75 * i, so slot 3 sits at 265.
constexpr float kSlotStep = 75;
constexpr Vec2 kEndingHomeFromTopLeft{60, 48};
constexpr float kEndingTextY = 120, kEndingTextYWithoutSlots = 20;
// The pause panel's buttons: x, and y from the panel's middle.
constexpr Vec2 kPanelHome{59.5f, 0}, kPanelSound{150.5f, -11.5f}, kPanelClose{243.5f, 0};
constexpr float kPanelSoundScale = 1.3f;

struct ItemScales {
    float popup, slot, endingRow;
};
constexpr ItemScales kItemScales[] = {
    {2.0f, 0.6f, 0.84f}, {1.0f, 0.15f, 0.21f}, {1.0f, 0.12f, 0.168f}, {1.0f, 0.2f, 0.28f}};

const ItemScales& itemScales(int kind) {
    constexpr int rows = static_cast<int>(std::size(kItemScales));
    // A kind outside the table takes the nearest row: -1 reads row 0 and 7 reads row 3.
    return kItemScales[std::clamp(kind, 0, rows - 1)];
}

Util& util() {
    return *Util::getInstance();
}

MusicEffectsPlayer& player() {
    return *MusicEffectsPlayer::getInstance();
}

// With the sound switched off nothing is started at all, because an audio engine sound would keep
// its full volume.
void playUiSound(const char* file) {
    if (util().isBackSound) AudioEngine::play2d(file, false, 1.0f);
}

// The whole tree: a timed step pending on a deep node (a game's pieces sit four levels down)
// would otherwise still run, and build, while the old scene fades.
void stopActionsBeneath(Node* node) {
    node->stopAllActions();
    for (const Ref<Node>& child : node->getChildren())
        stopActionsBeneath(child.get());
}

}  // namespace

GameScene::GameScene() = default;
GameScene::~GameScene() = default;

// Builds everything play needs but does not start it. The order matters: gamePath and visibleSize
// must be known before readStrings, which loads from the one and flips y with the other, and the
// sheets must be loaded before slots and buttons ask for frames by name.
bool GameScene::init() {
    if (!Layer::init()) return false;
    // Stays off during loading; initOpeningScene switches it on two seconds after play begins.
    backKeyEnabled = false;
    endingLayer = nullptr;

    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          this);
    std::srand(static_cast<unsigned>(WallClock::now()));
    touchLocked = false;
    isExiting = false;

    gamePath = GameCatalog::folder(util().gameSeries, util().gameIndex, util().langSuffix);
    engine::log("gamePath === %s", gamePath.c_str());

    loadSharedSheets();
    visibleSize = Director::getInstance()->getVisibleSize();
    stringTable = StringTable::load("strings_game" + util().langSuffix + ".xml");
    readStrings();
    auto* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("img_icon.plist", "img_icon.png");
    frames->addSpriteFramesWithFile("data_game.plist", "data_game.png");
    addItemSlots();
    addPauseButton();
    return true;
}

// The slot count has to be stored before init, which already lays out the slots. The qualified
// call runs this class's init even when a subclass overrides it. If that fails, neither touches
// nor play are set up.
bool GameScene::initAndPlay(const GameSetup& setup) {
    itemKind = setup.itemKind;
    itemSlotCount = setup.itemSlotCount;
    if (!GameScene::init()) return false;
    playEnabled = false;
    listenToTouches(setup.swallowTouches);
    addInfo();
    initOpeningScene(nullptr);
    return true;
}

void GameScene::loadSharedSheets() {
    auto* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("img_box.plist", "img_box.png");
    FrameAnimation::cacheLoading();
    frames->addSpriteFramesWithFile("img_effect.plist", "img_effect.png");
    std::vector<std::string> stars;
    for (int i = 0; i < 10; ++i)
        stars.push_back("effectStar" + std::to_string(i) + ".png");
    // Ten frames of 0.05 s, played once, make a burst of half a second. showEffect fetches it by
    // this name.
    FrameAnimation::cache(stars, 0.05f, 1, "effect_anim");
}

void GameScene::readStrings() {
    // Without a readable file the texts and face fields keep the values they had.
    std::optional<GameStrings> strings = GameStrings::load(gamePath + "strings.json");
    if (!strings) return;
    opText = strings->opText;
    edText = strings->edText;
    auto apply = [this](const std::optional<GameStrings::Face>& face, Vec2& pos, int& width,
                        int& rotation, int& index) {
        if (!face) {
            // Marks the face as absent. Only the index is changed, so it must be tested before the
            // position, width or rotation is used, as initEndingScene does.
            index = -1;
            return;
        }
        // The file measures y downwards from the top, the engine upwards from the bottom: with a
        // height of 614, 100 from the top becomes 514.
        pos = {face->x, visibleSize.height - face->yFromTop};
        width = face->width;
        rotation = face->rotation;
        index = face->index;
    };
    apply(strings->opVal, opPos, opFaceWidth, opFaceRotation, opFaceIndex);
    apply(strings->opSubVal, opSubPos, opSubFaceWidth, opSubFaceRotation, opSubFaceIndex);
    apply(strings->edVal, edFacePos, edFaceWidth, edFaceRotation, edFaceIndex);
}

void GameScene::addItemSlots() {
    auto layer = Layer::create();
    addChild(layer, kItemSlotsZ);
    cardLayer = layer.get();
    for (int i = 0; i < itemSlotCount; ++i) {
        auto slot = Sprite::createWithSpriteFrameName("item_slot.png");
        slot->setPosition(kCornerInset + kSlotStep * static_cast<float>(i),
                          visibleSize.height - kCornerInset);
        // The tag is the slot's index, which lets setItemAnimation find the next free slot by the
        // number of items collected so far.
        cardLayer->addChild(slot, 0, i);
    }
}

void GameScene::addPauseButton() {
    auto button =
        MyMenuItem::create("option.png", [this](Object* sender) { menuStopCallback(sender); });
    button->setPosition(visibleSize.width - kCornerInset, visibleSize.height - kCornerInset);
    auto menu = Menu::create(button);
    // With the menu at the origin, the button's position counts directly in scene coordinates.
    menu->setPosition(0, 0);
    addChild(menu, kPauseButtonZ);
    optionMenu = menu.get();
}

// This series has no opening scene: play starts at once, the pause button is live and no
// opening narration is due.
void GameScene::initOpeningScene(Node* /*openingNode*/) {
    backKeyEnabled = false;
    // A back press left over from the previous screen cannot pause the game in its first two
    // seconds.
    runAction(after(2.0f, [this] { backKeyEnabled = true; }));
    // The layer is owned by the scene, and endingLayer is a plain pointer to it, so it is cleared
    // as soon as the layer is removed.
    if (endingLayer) {
        endingLayer->removeFromParent();
        endingLayer = nullptr;
    }
    isEnding = false;
    isPaused = false;
    inCutScene = false;
    // The next item goes to slot 0 again.
    collectedCount = 0;
    optionMenu->setEnabled(true);
    util().applySoundVolumes();  // with the sound off it plays silently, ready to be switched on
    player().playBackgroundMusic("sound/play0.mp3", true);
    // Comes last, so the game starts with every flag reset and the music already running.
    directPlay();
}

void GameScene::endingNarration() {
    playNarration(gamePath + "narr_ed.mp3");
}

void GameScene::initEndingScene() {
    // Has to precede the new sounds, since it stops everything, the ending's own music and jingle
    // included.
    stopEffect();
    playEffect("sound/game_base_4.mp3", false);
    player().playBackgroundMusic("sound/end.mp3", true);
    runAction(after(1.5f, [this] { endingNarration(); }));
    // From here acceptsFirstFinger refuses touches, and isEnding makes the back key ask about
    // leaving instead of pausing.
    inCutScene = true;
    isEnding = true;
    optionMenu->setEnabled(false);

    auto layer = LayerColor::create(Color4B{0, 0, 0, 255});
    addChild(layer, kEndingZ);
    endingLayer = layer.get();
    auto picture = Sprite::create(gamePath + "ed.jpg");
    picture->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    picture->setOpacity(0);
    picture->runAction(FadeIn::create(1.0f));
    endingLayer->addChild(picture, 0);

    addEndingPicture(picture);
    // An index of -1 means that strings.json names no face for the ending.
    if (edFaceIndex >= 0) addEndingFace(picture);
    addEndingTextAndButtons();
}

// Puts the chosen face on the ending picture: turned, scaled to the wanted width, shifted so that
// the chin meets the given point, then faded in together with the picture.
void GameScene::addEndingFace(Node* picture) {
    std::string path = Util::getFacePath(edFaceIndex);
    auto face = Sprite::create(path);
    face->setRotation(static_cast<float>(edFaceRotation));
    float width = face->getContentSize().width;
    float height = face->getContentSize().height;
    float target = static_cast<float>(std::abs(edFaceWidth));
    // A picture that failed to load may have no size, and dividing by it would give an infinite
    // scale.
    if (width > 0 && height > 0) {
        // The sign of the width carries a mirror flag. A width of 200 on a 100 x 160 picture
        // scales both axes by 2. A width of -200 flips it sideways and fits it to a 200 x 200
        // square, with scales of -2 across and 200 / 160 = 1.25 upwards.
        if (edFaceWidth >= 0)
            face->setScale(target / width);
        else
            face->setScale(-target / width, target / height);
    }
    Vec2 pos = edFacePos;
    if (edFaceIndex < 5) {
        // The face pictures carry the chin's offset from the picture's centre in their last byte.
        std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
        // Nothing is shifted when the file cannot be read, and back() on an empty vector would be
        // undefined.
        if (!bytes.empty()) {
            // The byte is signed, so 0xF6 counts as -10 rather than 246.
            float d = static_cast<float>(static_cast<int8_t>(bytes.back()));
            float s = face->getScale();
            // Unrotated, the chin lies straight down from the centre, at 270 degrees. Rotation is
            // clockwise while the angle here runs anticlockwise, hence the subtraction. With an
            // offset of 10 and a scale of 2, rotation 0 moves the face by (0, -20) and rotation 90
            // by (-20, 0).
            float angle = static_cast<float>((270.0 - edFaceRotation) * std::numbers::pi / 180.0);
            pos = pos + Vec2{s * d * std::cos(angle), s * d * std::sin(angle)};
        }
    }
    face->setPosition(pos);
    face->setOpacity(0);
    face->runAction(FadeIn::create(1.0f));
    picture->addChild(face);
}

void GameScene::addEndingTextAndButtons() {
    auto text = Label::createWithTTF(edText, "myfont.ttf", 36, {}, TextHAlign::Center);
    text->setAnchorPoint({0.5f, 0});
    text->setPosition(visibleSize.width / 2,
                      itemSlotCount == 0 ? kEndingTextYWithoutSlots : kEndingTextY);
    text->enableOutline(Color4B{0, 0, 0, 255}, 2);
    text->enableShadow(Color4B{0, 0, 0, 255}, {0, -3});
    text->setLineHeight(45);
    endingLayer->addChild(text, 1, 2);
    endingText_ = text.get();

    // An unseen button over nearly the whole screen, so a tap almost anywhere leaves the ending.
    // At a height of 614 it is 514 tall and centred at 357, which covers y from 100 to 614 and
    // leaves the bottom strip free.
    auto restart = MenuItem::create({visibleSize.width, visibleSize.height - 100},
                                    [this](Object* sender) { menuReStartCallback(sender); });
    restart->setPosition(visibleSize.width / 2, visibleSize.height / 2 + 50);
    // Dead for the first three seconds, so a tap carried over from play does not skip the ending.
    restart->setEnabled(false);
    restart->runAction(Sequence::create(DelayTime::create(3.0f), CallFuncN::create([this](Node* n) {
                                            menuRestartEnableCallback(n);
                                        })));
    auto home =
        MyMenuItem::create("home.png", [this](Object* sender) { menuConfirmExitCallback(sender); });
    home->setPosition(kEndingHomeFromTopLeft.x, visibleSize.height - kEndingHomeFromTopLeft.y);
    auto menu = Menu::create(restart, home);
    menu->setPosition(0, 0);
    endingLayer->addChild(menu, 2);

    // The item menu and the item row start out empty. The row lies beneath the text and the menu
    // above the buttons; the pointers kept to them are valid only as long as endingLayer lives.
    auto itemMenu = Menu::create();
    itemMenu->setPosition(0, 0);
    endingLayer->addChild(itemMenu, 3, 0);
    endingItemMenu_ = itemMenu.get();
    auto itemRow = Layer::create();
    endingLayer->addChild(itemRow, 0, 1);
    endingItemRow_ = itemRow.get();
}

void GameScene::menuRestartEnableCallback(Node* node) {
    if (auto* item = dynamic_cast<MenuItem*>(node)) item->setEnabled(true);
}

void GameScene::menuReStartCallback(Object* /*sender*/) {
    engine::log("GameScene - menuReStartCallback");
    // Set while the exit question is open, so taps beside the box do nothing.
    if (isExiting) return;
    stopEffect();
    playEffect("sound/game_base_5.mp3", false);
    if (endingLayer) {
        endingItemMenu_->setEnabled(false);
        // The cast gives the braced list a single element type, without which the loop would not
        // compile.
        for (Node* child : {static_cast<Node*>(endingItemMenu_), endingItemRow_, endingText_})
            child->setVisible(false);
    }
    exitGame();  // the sketch book is the only game with an ending
}

// isExiting serves as the lock that keeps a second question from opening. Answering no releases it
// in clickedButtonAtIndex; after a yes it stays set while the scene fades.
void GameScene::menuConfirmExitCallback(Object* /*sender*/) {
    if (isExiting) return;
    isExiting = true;
    playUiSound("sound/ui_base_2.mp3");
    auto box = ToastBox::create(stringTable["ask_exit"].c_str(), stringTable["no"].c_str(),
                                stringTable["yes"].c_str(), true);
    box->delegate = this;
    addChild(box, kQuestionZ);
}

// Leaves for the menu, and is the common end of the pause panel, the ending and the exit question.
// Each step relies on the one before: wake, stop, release, then switch scenes.
void GameScene::exitGame() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // The scheduler outlives this scene, so targets left frozen by the pause panel would stay
    // frozen in the next one. When the game was not paused the set is empty.
    scheduler->resumeTargets(pausedTargets_);
    pausedTargets_.clear();
    // Follows the waking, or delayed steps of the game would run on during the fade.
    stopActionsBeneath(this);

    HttpClient::destroyInstance();
    stopEffect();
    dropHiddenPictures();
    CachedPictures::forgetAll();

    // The menu is created after the caches are emptied; the other way round, the pictures it had
    // just loaded would be dropped from them.
    Director::getInstance()->replaceScene(TransitionFade::create(3.0f, MainScene::createScene()));
    AudioEngine::stopAll();
}

void GameScene::tempExitGame() {
    exitGame();
}

// The innermost thing open gets the key: first a question box, which is answered with button 0,
// then the pause panel, which is toggled, and during the ending the exit question. Presses before
// backKeyEnabled is set are ignored.
void GameScene::onKeyReleased(KeyCode key, Event* /*event*/) {
    if (key != KeyCode::Back || !backKeyEnabled) return;
    if (ToastBox* open = util().activeToastBox) {
        // Keeps the box alive through both the answer and its removal from the scene.
        Ref<ToastBox> box(open);
        clickedButtonAtIndex(box.get(), 0);
        box->removeFromParentAndCleanup(true);
        util().activeToastBox = nullptr;
    } else if (!isEnding) {
        if (isPaused)
            menuResumeCallback(pauseResumeItem);
        else
            menuStopCallback(nullptr);
    } else if (!isExiting) {
        menuConfirmExitCallback(nullptr);
    }
}

// Only builds the delayed call; it starts once a node runs it. Because it is an ordinary action,
// stopping that node's actions cancels the call, which is how exitGame gets rid of pending steps.
Ref<FiniteTimeAction> GameScene::after(float delay, std::function<void()> call) {
    return Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(call)));
}

Ref<SkeletonAnimation> GameScene::successAnimation(const std::string& jsonFile,
                                                   const std::string& atlasFile,
                                                   const Vec2& centre) {
    auto animation = SkeletonAnimation::createWithJsonFile(jsonFile, atlasFile, 1.0f);
    animation->setPosition(centre);
    animation->setAnimation(0, "1", true);
    animation->setVisible(false);
    // Hidden for half a second, then shown with both sounds starting together, and gone 3 s later,
    // 3.5 s in all. The caller has to add the node to a parent.
    animation->runAction(Sequence::create(
        DelayTime::create(0.5f), Show::create(),
        CallFunc::create([this] { playEffect(gamePath + "snd_success.mp3", false); }),
        CallFunc::create([this] { playEffect(gamePath + "snd_good.mp3", false); }),
        DelayTime::create(3.0f), RemoveSelf::create()));
    return animation;
}

BlingBling* GameScene::addSparkle(Node& parent, const Vec2& at, const SparkleLook& look) {
    auto sparkle = BlingBling::create(look.area);
    sparkle->setAnchorPoint({0.5f, 0.5f});
    sparkle->setPosition(at);
    sparkle->setScale(look.twinkleScale);
    sparkle->setIdx(look.style);
    sparkle->setImg();
    sparkle->blingAction();
    // A lifetime of zero or less leaves the sparkle in place until its parent goes or the caller
    // removes it. The returned pointer does not own it and must not be used after that.
    if (look.lifetime > 0)
        sparkle->runAction(
            Sequence::create(DelayTime::create(look.lifetime), RemoveSelf::create()));
    parent.addChild(sparkle, kSparkleZ);
    return sparkle.get();
}

// Gives every node beneath its own fade instead of relying on children to follow their parent's
// opacity. A null node is ignored.
void GameScene::fadeAll(Node* node, bool fadeOut, float seconds) {
    if (!node) return;
    node->runAction(FadeTo::create(seconds, fadeOut ? 0 : 255));
    for (const Ref<Node>& child : node->getChildren())
        fadeAll(child.get(), fadeOut, seconds);
}

void GameScene::fadeAwayAbove(Node& old) {
    // Raised by one, the old node covers a successor added at its former level, which then shows
    // through as the old one fades. The one-second delay matches the fade, so removal comes when
    // nothing is left to see.
    old.setLocalZOrder(old.getLocalZOrder() + 1);
    old.runAction(Sequence::create(CallFuncN::create([](Node* n) { fadeAll(n, true, 1.0f); }),
                                   DelayTime::create(1.0f), RemoveSelf::create()));
}

void GameScene::forgetPicture(const std::string& file) {
    if (!file.empty()) TextureCache::getInstance()->removeTextureForKey(file);
}

// --- touches ---

void GameScene::listenToTouches(bool swallow) {
    auto touches = EventListenerTouchOneByOne::create();
    // When swallowing, a touch that onTouchBegan accepts is not passed on to listeners further
    // back.
    touches->setSwallowTouches(swallow);
    touches->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    touches->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    touches->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    touches->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches,
                                                                                          this);
}

// The order of the tests counts. While paused or in a cut scene the lock is not touched, but a
// second finger does take it for 0.1 s before being turned down for its id.
bool GameScene::acceptsFirstFinger(Touch* touch) {
    if (isPaused || inCutScene) return false;
    if (!touchStart()) return false;
    return touch->id == 0;
}

// Refuses every touch, so the three handlers below get nothing unless a game overrides this one.
bool GameScene::onTouchBegan(Touch* /*touch*/) {
    return false;
}

void GameScene::onTouchMoved(Touch* /*touch*/) {}
void GameScene::onTouchEnded(Touch* /*touch*/) {}
void GameScene::onTouchCancelled(Touch* /*touch*/) {}

// --- pause panel ---

void GameScene::menuStopCallback(Object* /*sender*/) {
    // A second run would add another panel on top and overwrite pausedTargets_ and pausePanel_.
    if (isPaused) return;
    // A finger still on the game lets go (a held piece flies home), before play freezes.
    Director::getInstance()->cancelTouches();
    isPaused = true;
    optionMenu->setEnabled(false);
    addPausePanel();

    player().pauseAllEffects();
    player().pauseBackgroundMusic();
    AudioEngine::pauseAll();
    // The returned set is the only record of what was frozen, and menuResumeCallback and exitGame
    // need it.
    pausedTargets_ = Director::getInstance()->getScheduler()->pauseAllTargets();
    Util::pauseMusic();
    AudioEngine::pauseAll();
    // After the pause, which would silence it in the frame it starts.
    playUiSound("sound/ui_base_1.mp3");
}

void GameScene::addPausePanel() {
    auto dim = LayerColor::create(Color4B{0, 0, 0, 150});
    addChild(dim, kPausePanelZ);
    pausePanel_ = dim.get();
    PopupBlocker::blockTouchesBeneath(*dim);  // play beneath the panel gets no touch
    auto panel = Sprite::createWithSpriteFrameName("edit_box.png");
    panel->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    dim->addChild(panel, 1);
    float h = panel->getContentSize().height;

    auto home = MyMenuItem::create("home.png", [this](Object* item) { menuExitCallback(item); });
    // The buttons are children of the panel, so x counts from its left edge and h / 2 is its
    // middle line.
    home->setPosition(kPanelHome.x, h / 2 + kPanelHome.y);
    auto sound = MyMenuItem::create(util().isBackSound ? "edit_1.png" : "edit_1_1.png",
                                    [this](Object* item) { menuSoundCallback(item); });
    sound->setPosition(kPanelSound.x, h / 2 + kPanelSound.y);
    sound->setScale(kPanelSoundScale);
    auto close =
        MyMenuItem::create("cancel.png", [this](Object* item) { menuResumeCallback(item); });
    close->setPosition(kPanelClose.x, h / 2 + kPanelClose.y);
    // Remembered for the back key, which passes it to menuResumeCallback as if the button had been
    // tapped.
    pauseResumeItem = close.get();
    auto menu = Menu::create(home, sound, close);
    menu->setPosition(0, 0);
    panel->addChild(menu);
}

void GameScene::menuResumeCallback(Object* item) {
    playUiSound("sound/ui_base_2.mp3");
    isPaused = false;
    resumePausedSounds();
    optionMenu->setEnabled(true);

    // Forgotten before the panel is removed, because the button goes with it and the pointer would
    // dangle.
    if (item == pauseResumeItem) pauseResumeItem = nullptr;
    if (pausePanel_) {
        pausePanel_->removeFromParentAndCleanup(true);
        pausePanel_ = nullptr;
    }

    Director::getInstance()->getScheduler()->resumeTargets(pausedTargets_);
    pausedTargets_.clear();
    Util::resumeMusic();
    resumeEngineSounds();
}

// The music and the effects follow the sound switch's volumes, so with the sound off they come
// back silent (and are heard again once it is switched on). The audio engine's sounds keep
// the volume they were started with: with the sound off they end instead.
void GameScene::resumePausedSounds() {
    player().resumeAllEffects();
    player().resumeBackgroundMusic();
    resumeEngineSounds();
}

void GameScene::resumeEngineSounds() {
    if (util().isBackSound)
        AudioEngine::resumeAll();
    else
        AudioEngine::stopAll();
}

void GameScene::menuSoundCallback(Object* item) {
    // Sounds under the old setting, before the switch flips: turning the sound off is heard,
    // turning it on is not.
    playUiSound("sound/ui_base_1.mp3");
    bool on = !util().isBackSound;
    util().setIsBackground(on);
    const char* frame = on ? "edit_1.png" : "edit_1_1.png";
    if (auto* button = dynamic_cast<MenuItemSprite*>(item)) {
        // Both images change, or the button would show the former state while pressed.
        for (Node* image : {button->getNormalImage(), button->getSelectedImage()}) {
            if (auto* sprite = dynamic_cast<Sprite*>(image)) sprite->setSpriteFrame(frame);
        }
    }
}

void GameScene::menuExitCallback(Object* item) {
    // Disabled first, so a second tap during the three-second fade does not leave twice.
    if (auto* button = dynamic_cast<MenuItem*>(item)) button->setEnabled(false);
    exitGame();
}

// Button 1 means leave. A box tagged 1 leaves whichever button is pressed, and in the remaining
// case the answer is no, which frees isExiting so the question can be asked again.
void GameScene::clickedButtonAtIndex(ToastBox* box, int index) {
    if (index == 1) {
        // The first yes sets isPaused, so a repeated one stops here; the flag also keeps touches
        // from the game during the fade.
        if (isPaused) return;
        isPaused = true;
        exitGame();
    } else if (box && box->getTag() == 1) {
        isPaused = true;
        exitGame();
    } else {
        isExiting = false;
    }
}

// --- shared helpers ---

bool GameScene::touchStart() {
    if (touchLocked) return false;
    touchLocked = true;
    runAction(after(0.1f, [this] { setTouchStart(); }));
    return true;
}

void GameScene::setTouchStart() {
    touchLocked = false;
}

void GameScene::showEffect(const Vec2& point) {
    auto star = Sprite::create();
    star->setPosition(point);
    star->setScale(1.2f);
    addChild(star, kEffectZ);
    Animation* animation = AnimationCache::getInstance()->getAnimation("effect_anim");
    // Without the cached animation the star would never be removed, as its removal is the last
    // step of playing it.
    if (!animation) {
        removeSprite(star.get());
        return;
    }
    star->runAction(Sequence::create(Animate::create(animation),
                                     CallFuncN::create([this](Node* n) { removeSprite(n); })));
}

void GameScene::removeSprite(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void GameScene::playEffect(const std::string& path, bool loop) {
    // The sound's id is not kept, so a looping effect can be ended only by stopping all sounds.
    if (util().isBackSound) AudioEngine::play2d(path, loop, 1.0f);
}

void GameScene::playNarration(const std::string& path) {
    // With the sound off, narrationId keeps the id of an earlier narration.
    if (util().isBackSound) narrationId = AudioEngine::play2d(path, false, 1.0f);
}

void GameScene::stopEffect() {
    player().stopBackgroundMusic();
    player().stopAllEffects();
    MusicEffectsPlayer::end();
    AudioEngine::stopAll();
    util().setIsBackground(util().isBackSound);
}

// --- reward items ---

void GameScene::showGetItemPopup(SpriteFrame* item, int number) {
    // A negative number stands for no item: nothing is shown, played or collected.
    if (number < 0) return;
    if (util().isBackSound) {
        player().setBackgroundMusicVolume(Util::kMusicVolume / 2);  // under the item's voice
        // Large enough for any int: 5 letters, up to 10 digits, the 4 of the ending and the
        // closing zero make 20.
        char voice[32];
        std::snprintf(voice, sizeof voice, "card_%d.mp3", number);
        AudioEngine::play2d(gamePath + voice, false, 1.0f);
        AudioEngine::play2d("sound/game_base_3.mp3", false, 1.0f);
    }
    auto layer = Layer::create();
    addChild(layer, kItemPopupZ);
    Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};
    auto light = Sprite::createWithSpriteFrameName("light.png");
    light->setPosition(centre);
    light->runAction(RepeatForever::create(RotateBy::create(4.0f, 360)));
    layer->addChild(light);

    auto popup = Sprite::createWithSpriteFrame(item);
    popup->setPosition(centre);
    popup->setScale(0);
    // Springs from nothing to full size in one second, and only then hands over to
    // setItemAnimation, which sends the item to its slot.
    popup->runAction(Sequence::create(
        EaseElasticOut::create(ScaleTo::create(1.0f, itemScales(itemKind).popup), 0.3f),
        CallFuncN::create([this, number](Node* n) { setItemAnimation(n, number); })));
    layer->addChild(popup);
}

// Turns the popup into a collected item. A copy is placed in cardLayer and flies to the next free
// slot, because the popup's own layer is removed at the end, light and all.
void GameScene::setItemAnimation(Node* popupItem, int number) {
    Ref<Node> keep(popupItem);  // its parent goes below
    Node* slot = cardLayer ? cardLayer->getChildByTag(collectedCount) : nullptr;
    // An item beyond the slots (or the record's ten places) has nowhere to go.
    if (slot && collectedCount < kMaxItems) {
        auto* popupSprite = dynamic_cast<Sprite*>(popupItem);
        auto sprite =
            Sprite::createWithSpriteFrame(popupSprite ? popupSprite->getSpriteFrame() : nullptr);
        sprite->setPosition(popupItem->getPosition());
        sprite->setScale(popupItem->getScaleX(), popupItem->getScaleY());
        // Slots hold the tags from 0, items those from 10: the third item lies in slot 2 and
        // carries tag 12.
        sprite->setTag(10 + collectedCount);
        collectedItems[collectedCount] = number;
        cardLayer->addChild(sprite, 1);
        // Shrinking and flying run side by side for one second; the music returns to full volume
        // on landing.
        sprite->runAction(Spawn::create(
            EaseExponentialIn::create(ScaleTo::create(1.0f, itemScales(itemKind).slot)),
            Sequence::create(EaseExponentialIn::create(MoveTo::create(1.0f, slot->getPosition())),
                             CallFunc::create([this] { resumeBackgroundMusic(); }))));
        // Counted at take-off, not on landing, so an item won during the flight already gets the
        // next slot.
        ++collectedCount;
    } else {
        resumeBackgroundMusic();
    }
    if (Node* layer = popupItem->getParent()) layer->removeFromParentAndCleanup(true);
}

// Restores the volume that showGetItemPopup halved; it does not restart the music. With the sound
// off the volume is left alone, or the silent music would become audible.
void GameScene::resumeBackgroundMusic() {
    if (util().isBackSound) player().setBackgroundMusicVolume(Util::kMusicVolume);
}
