/*
 * Runs a seven-key music toy, with touches and a recorder both feeding one routine that sounds a
 * note, swaps the background and starts a character's dance. A finger coming onto a free key calls
 * playMusic, and while recording also appends the elapsed time and the key to records. Playback
 * turns that list into delayed actions that call playMusic again, so touch and replay share the
 * same sound and picture path. Each key sprite's tag holds the touch on it and its user data
 * points to its character. The instrument index decides which note files are preloaded and played,
 * and which instrument button is disabled.
 */
#include "Classes/games/GameMusic.h"

#include <cstdio>

#include "Classes/MyMenuItem.h"
#include "Classes/ScaleMenuItem.h"
#include "Classes/Util.h"
#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {
// How far below the window's top each character stands; they differ in height and one flies.
constexpr float kCharacterBelowTop[GameMusic::kKeyCount] = {363, 362, 373, 364, 358, 332, 406};
// Key centres run from x = 117 for key 0 to 117 + 6 * 133 = 915 for key 6; the characters stand at
// the same x.
constexpr float kKeyX = 117, kKeySpacing = 133, kKeyY = 145;
constexpr float kInstrumentX = 427, kInstrumentSpacing = 85;
const char* const kDance = "1";
const char* const kButtonSound = "sound/game_base_5.mp3";
const char* const kRunningLook = "4_a_3.png";
const char* const kElapsedTimer = "gameSchedule";

// Callers with a single number leave b at 0, and printf ignores the surplus argument. The result
// is cut at 255 characters, so a longer path would come out truncated.
std::string formatted(const char* format, const std::string& prefix, int a, int b = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, prefix.c_str(), a, b);
    return buffer;
}

float keyX(int index) {
    return kKeyX + kKeySpacing * static_cast<float>(index);
}

// Both images take the same frame, so the button does not flip back to its old look while it is
// held down.
void showFrame(MenuItemImage* button, const std::string& frameName) {
    button->setNormalSpriteFrameName(frameName);
    button->setSelectedSpriteFrameName(frameName);
    ScaleMenuItem::growSelectedImage(*button);
}

void setImagesOpacity(MenuItemImage* button, uint8_t opacity) {
    if (Node* normal = button->getNormalImage()) normal->setOpacity(opacity);
    if (Node* selected = button->getSelectedImage()) selected->setOpacity(opacity);
}

// A recorder button that cannot be used while the other one runs looks faded.
void setAvailable(MenuItemImage* button, bool available) {
    button->setEnabled(available);
    if (Node* normal = button->getNormalImage())
        normal->setOpacity(available ? 255 : GameMusic::kDimmed);
}
}  // namespace

Ref<Scene> GameMusic::createScene() {
    return sceneWith<GameMusic>();
}

bool GameMusic::init() {
    return initAndPlay({.itemKind = 1, .swallowTouches = false});
}

void GameMusic::addInfo() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(gamePath + "game_song_img.plist",
                                                             gamePath + "game_song_img.png");
    // addTopBar reads instrument to choose the button that starts out selected, so this has to be
    // set before the bar is built.
    recording = playingBack = beatOn = false;
    instrument = 0;
    // Every key press changes the background: all seven are in memory before the first one.
    // They decode once the fade from the menu is over (no key can be pressed before), so the
    // menu's pictures and these 12 MB are never held together.
    for (int i = 0; i < kKeyCount; ++i)
        TextureCache::getInstance()->addImageForLater(backgroundFile(i));
}

void GameMusic::directPlay() {
    isPlaying = true;
    runAction(after(1.0f, [this] { playEffect(gamePath + "narr_01.mp3", false); }));
    makeBg();
}

std::string GameMusic::noteFile(int instrumentIndex, int key) const {
    return formatted("%ssnd%d_%d.mp3", gamePath, instrumentIndex, key);
}

std::string GameMusic::backgroundFile(int key) const {
    return formatted("%s1_back_%d.jpg", gamePath, key);
}

// Valid only once addKey has stored the pointer. The user data is a plain pointer; the reference
// in characters keeps the skeleton alive.
SkeletonAnimation* GameMusic::character(int key) const {
    return static_cast<SkeletonAnimation*>(keys[static_cast<size_t>(key)]->getUserData());
}

void GameMusic::makeBg() {
    auto bg = Sprite::create(gamePath + "1_back.jpg");
    bg->setAnchorPoint({0, 0.5f});
    bg->setPosition(0, visibleSize.height - 220);
    addChild(bg, 0);
    background = bg.get();
    addTopBar();
    addKeyboard();
    preloadNotes();
}

void GameMusic::addTopBar() {
    auto bar = Sprite::create(gamePath + "4.png");
    bar->setAnchorPoint({0, 1});
    bar->setPosition(0, visibleSize.height - 1);
    addChild(bar, 0);
    // The menu hangs in the bar, so button heights count from the bar's bottom edge; this puts the
    // row 51 points below its top.
    const float row = bar->getContentSize().height - 51;

    auto record = MyMenuItem::create("4_a_1.png", [this](Object* s) { menuRecordCallback(s); });
    record->setPosition(62, row);
    auto play = MyMenuItem::create("4_a_2.png", [this](Object* s) { menuPlayCallback(s); });
    play->setPosition(168, row);
    auto beat = MyMenuItem::create("4_a_4.png", [this](Object* s) { menuBeatCallback(s); });
    beat->setPosition(856, row);
    recordButton = record.get();
    playButton = play.get();
    beatButton = beat.get();
    auto menu = Menu::create(record, play, beat);
    menu->setPosition(0, 0);

    instrumentButtons.clear();
    for (int i = 0; i < kInstrumentCount; ++i) {
        auto button = MyMenuItem::create("4_b_" + std::to_string(i + 1) + ".png",
                                         [this](Object* s) { menuInstrumentCallback(s); });
        button->setPosition(kInstrumentX + kInstrumentSpacing * static_cast<float>(i), row - 2);
        // menuInstrumentCallback takes the new instrument from this tag, so it must stay equal to
        // the index in instrumentButtons.
        button->setTag(i);
        const bool selected = i == instrument;
        // The current instrument's button is disabled, so a press comes from one of the other two.
        button->setEnabled(!selected);
        setImagesOpacity(button.get(), selected ? 255 : kDimmed);
        menu->addChild(button);
        instrumentButtons.push_back(button.get());
    }
    bar->addChild(menu);
}

void GameMusic::addKeyboard() {
    auto base = Sprite::create(gamePath + "3.jpg");
    base->setAnchorPoint({0, 0});
    base->setPosition(0, 0);
    addChild(base, 2);
    keys.clear();
    characters.clear();
    for (int i = 0; i < kKeyCount; ++i)
        addKey(i);
}

void GameMusic::addKey(int index) {
    // Pictures are lettered while notes and backgrounds are numbered: key 0 uses "3_a.png" and
    // "2_a.json", key 6 uses "3_g.png" and "2_g.json".
    const char letter = static_cast<char>('a' + index);
    auto key = Sprite::createWithSpriteFrameName(std::string("3_") + letter + ".png");
    key->setPosition(keyX(index), kKeyY);
    key->setTag(kFree);
    addChild(key, 2);

    const std::string name = std::string("2_") + letter;
    auto dancer = SkeletonAnimation::createWithJsonFile(gamePath + name + ".json",
                                                        gamePath + name + ".atlas");
    dancer->setPosition(keyX(index), visibleSize.height - kCharacterBelowTop[index]);
    dancer->setTag(kFree);
    SkeletonAnimation* raw = dancer.get();
    // When a dance ends the character returns to its rest pose and becomes free, which lets
    // playMusic start it again. The listener captures the plain pointer, because a counted
    // reference would make the skeleton keep itself alive.
    dancer->setCompleteListener([raw](int) {
        raw->setToSetupPose();
        raw->setTag(kFree);
    });
    addChild(dancer, 1);
    key->setUserData(raw);
    keys.push_back(key);
    characters.push_back(dancer);
}

// Loads the current instrument's seven notes only, so it has to run again whenever instrument
// changes.
void GameMusic::preloadNotes() {
    for (int i = 0; i < kKeyCount; ++i)
        AudioEngine::preload(noteFile(instrument, i));
}

// Called for touches and for playback alike. It leaves the key's tag alone, so a replayed note
// does not mark the key as held by a finger.
void GameMusic::playMusic(int key) {
    if (Util::getInstance()->isBackSound) AudioEngine::play2d(noteFile(instrument, key), false, 1);
    // If the picture is not in the cache yet, the old background stays and the note still sounds.
    if (Texture2D* picture = TextureCache::getInstance()->getTextureForKey(backgroundFile(key)))
        background->setTexture(Ref<Texture2D>(picture));
    Sprite* pressed = keys[static_cast<size_t>(key)].get();
    pressed->setScale(kPressedScale);
    SkeletonAnimation* dancer = character(key);
    // A key struck again during its character's dance sounds again, but the dance runs on without
    // restarting.
    if (dancer->getTag() == kFree) {
        dancer->setTag(kDancing);
        dancer->setAnimation(0, kDance, false);
    }
}

// --- touches ---

bool GameMusic::onTouchBegan(Touch* touch) {
    if (isPaused || inCutScene) return false;
    setTouchMotion(touch);
    return true;
}

void GameMusic::onTouchMoved(Touch* touch) {
    // Only the touch with id 0 can slide from key to key; other fingers play just the key they
    // land on.
    if (touch->getId() == 0) setTouchMotion(touch);
}

void GameMusic::onTouchEnded(Touch* touch) {
    for (auto& key : keys) {
        // A finger that holds no key matches no tag, so lifting it changes nothing.
        if (key->getTag() != touch->getId()) continue;
        key->setTag(kFree);
        key->setScale(1.0f);
        return;
    }
}

// A touch taken away (the pause panel opening) lets its key go like a lifted finger.
void GameMusic::onTouchCancelled(Touch* touch) {
    onTouchEnded(touch);
}

// A finger plays a key when it comes onto it and not again while it stays there; every key
// it is not on is let go, also one that another finger holds.
void GameMusic::setTouchMotion(Touch* touch) {
    const Vec2 at = touch->getLocation();
    // Sliding from key 2 to key 3 frees key 2 and then plays key 3 in the same pass. A finger
    // resting on key 3 finds its tag already taken and plays nothing more.
    for (int i = 0; i < kKeyCount; ++i) {
        Sprite* key = keys[static_cast<size_t>(i)].get();
        if (!key->getBoundingBox().containsPoint(at)) {
            key->setTag(kFree);
            key->setScale(1.0f);
        } else if (key->getTag() == kFree) {
            playMusic(i);
            // The tag doubles as the "held" mark, which relies on touch ids never being equal to
            // kFree, -1.
            key->setTag(touch->getId());
            // elapsed only grows during a recording, so appending keeps records in time order. The
            // instrument is not stored: playback uses whichever one is selected at that moment.
            if (recording) records.push_back({elapsed, i});
        }
    }
}

// --- buttons ---

void GameMusic::playButtonSound() {
    if (Util::getInstance()->isBackSound) AudioEngine::play2d(kButtonSound, false, 1);
}

void GameMusic::menuRecordCallback(Object* /*sender*/) {
    playButtonSound();
    if (recording)
        stopRecording();
    else
        startRecording();
}

// The previous recording is dropped here, at the start of the new one, not when the new one is
// finished.
void GameMusic::startRecording() {
    elapsed = 0;
    records.clear();
    recording = true;
    // An interval of 0 runs the timer every frame, so recorded times are as fine as the frame
    // rate.
    schedule([this](float dt) { elapsed += dt; }, 0, kElapsedTimer);
    setAvailable(playButton, false);
    showFrame(recordButton, kRunningLook);
}

void GameMusic::stopRecording() {
    recording = false;
    unschedule(kElapsedTimer);
    // The end mark keeps the silence after the last note: with notes at 0.4 s and 1.1 s and a stop
    // at 3 s, playback ends at 3 s. It also means that a recording without notes is not empty and
    // can be played.
    records.push_back({elapsed, RecordData::kEndMark});
    setAvailable(playButton, true);
    showFrame(recordButton, "4_a_1.png");
}

// Serves both the button and the end mark. The end mark arrives with playingBack still true, so it
// takes the stop branch, button sound included. Before the first recording a press only makes the
// sound.
void GameMusic::menuPlayCallback(Object* /*sender*/) {
    playButtonSound();
    if (playingBack)
        stopPlayback();
    else if (!records.empty())
        startPlayback();
}

// Every event is scheduled at once, each counting from now; the end mark stops the playback.
void GameMusic::startPlayback() {
    playingBack = true;
    setAvailable(recordButton, false);
    showFrame(playButton, kRunningLook);
    for (const RecordData& record : records) {
        const int key = record.key;
        auto step = record.isEndMark()
                        ? after(record.time, [this] { menuPlayCallback(playButton); })
                        : after(record.time, [this, key] { playMusic(key); });
        // The steps run side by side on the play button itself, so stopPlayback can cancel all
        // that are still waiting with one call.
        playButton->runAction(step);
    }
}

// Cancels notes that have not started; one already sounding is not cut off.
void GameMusic::stopPlayback() {
    playButton->stopAllActions();
    playingBack = false;
    setAvailable(recordButton, true);
    showFrame(playButton, "4_a_2.png");
}

// The drum loop runs independently of the recorder: it can be switched during recording or
// playback and leaves no entry in records.
void GameMusic::menuBeatCallback(Object* /*sender*/) {
    playButtonSound();
    beatOn = !beatOn;
    if (beatOn) {
        MusicEffectsPlayer::getInstance()->playBackgroundMusic(gamePath + "snd_drum_beat.mp3",
                                                               true);
        showFrame(beatButton, kRunningLook);
    } else {
        MusicEffectsPlayer::getInstance()->stopBackgroundMusic();
        showFrame(beatButton, "4_a_4.png");
    }
}

void GameMusic::menuInstrumentCallback(Object* sender) {
    playButtonSound();
    // The old button must be looked up before instrument is overwritten below; otherwise it would
    // stay disabled and bright.
    MenuItemImage* previous = instrumentButtons[static_cast<size_t>(instrument)];
    previous->setEnabled(true);
    setImagesOpacity(previous, kDimmed);
    auto* pressed = static_cast<MenuItemImage*>(sender);
    instrument = pressed->getTag();
    pressed->setEnabled(false);
    setImagesOpacity(pressed, 255);
    // Comes after the change of instrument, since preloadNotes builds its file names from it.
    preloadNotes();
}
