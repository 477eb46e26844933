/*
 * Builds the consent screen and carries the player from it to the main menu. init() lays out the
 * panel with setUi() and then hangs the menu on it with setMenu(). Button presses arrive at
 * menuButtonCallbacks(), which uses the sender's tag to toggle a row, open a page or accept. The
 * checked state lives in the visibility of the rows' selected frames, and clickTermBox() derives
 * the Accept button's state and pictures from it. Accepting stores the consent, starts a fade and
 * a delay of equal length, and the delay ends in goMainMenu().
 */
#include "Classes/popups/PrivacyPopupScene.h"

#include "Classes/AppConfig.h"
#include "Classes/MainScene.h"
#include "Classes/PrefetchedPictures.h"
#include "Classes/Util.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemLabel.h"

using namespace engine;

namespace {
const char* const kFolder = "common/img/popup/privacy/";
const char* const kFont = "common/font/brumel.ttf";
const Color4B kTextColor{73, 42, 21, 255};
// Distances from the panel's top edge to the centre of a row. The row's pictures and its touch
// area both use them and so move together, while the View buttons are placed by numbers of their
// own in setMenu().
constexpr float kTermsRowFromTop = 165;
constexpr float kPrivacyRowFromTop = 253;

std::string picture(const char* name) {
    return std::string(kFolder) + name;
}

// The scene's pictures, in the language it shows.
struct Pictures {
    // Only the panel and the two frames differ by language; the other files are shared.
    std::string background, panel, selectedFrame, frame, box, mark, buttonOff, buttonOn;

    explicit Pictures(bool korean)
        : background(picture("background.jpg")),
          panel(picture(korean ? "popup.png" : "popup_en.png")),
          selectedFrame(picture(korean ? "form_select.png" : "form_select_en.png")),
          frame(picture(korean ? "form.png" : "form_en.png")),
          box(picture("check.png")),
          mark(picture("check_select.png")),
          buttonOff(picture("button_off.png")),
          buttonOn(picture("button_on.png")) {}
    // The prefetch list: a picture added to the struct has to be added here too, or it is not
    // asked for ahead of time.
    std::vector<std::string> all() const {
        return {background, panel, selectedFrame, frame, box, mark, buttonOff, buttonOn};
    }
};

const Pictures& picturesIn(bool korean) {
    // Both sets are built on the first call and live until the program ends, so callers may keep
    // the returned reference.
    static const Pictures inKorean(true), inEnglish(false);
    return korean ? inKorean : inEnglish;
}

Ref<Label> brownLabel(const std::string& text, float size) {
    auto label = Label::createWithTTF(text, kFont, size, {}, TextHAlign::Center);
    label->setTextColor(kTextColor);
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}
}  // namespace

// Chooses the language the same way init() does, so the files asked for here are the ones the
// screen then draws.
void PrivacyPopupScene::prefetchPictures() {
    for (const std::string& file : picturesIn(Util::isKorean()).all())
        PrefetchedPictures::add(file);
}

Ref<Scene> PrivacyPopupScene::createScene() {
    auto scene = Scene::create();
    auto layer = make<PrivacyPopupScene>();
    layer->init();
    scene->addChild(layer);
    return scene;
}

PrivacyPopupScene::~PrivacyPopupScene() = default;

bool PrivacyPopupScene::init() {
    if (!Layer::init()) return false;
    korean_ = Util::isKorean();
    // The order matters: setUi() sets panel_, which setMenu() needs as the menu's parent and for
    // its height.
    setUi();
    setMenu();
    // Dropped only after the sprites and buttons above have been created from the prefetched
    // pictures.
    PrefetchedPictures::clear();
    return true;
}

void PrivacyPopupScene::setUi() {
    Size win = Director::getInstance()->getWinSize();
    const Pictures& pictures = picturesIn(korean_);
    auto background = Sprite::create(pictures.background);
    background->setAnchorPoint({0.5f, 0.5f});
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0);

    auto panel = Sprite::create(pictures.panel);
    panel->setTag(kPanelTag);
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel, 1);
    panel_ = panel.get();
    Size size = panel->getContentSize();

    auto title = brownLabel(
        korean_ ? "서비스 약관 / 개인정보 보호 정책" : "Terms of Service / Privacy Policy", 31);
    // Positions inside the panel count from its lower left corner with y upwards, so a distance
    // from the top is subtracted from the height.
    title->setPosition(size.width / 2, size.height - 65);
    panel->addChild(title, 3);

    addRow(size.height - kTermsRowFromTop, kTermsFrameTag, "서비스 이용 약관 동의 (필수)",
           "I've read and accept the terms of Service (Required)");
    addRow(size.height - kPrivacyRowFromTop, kPrivacyFrameTag, "개인정보 수집 및 이용 동의 (필수)",
           "I've read and Accept the Privacy Policy (Required)");
}

// One agreement row: its selected frame (hidden), label, plain frame and the two check boxes.
void PrivacyPopupScene::addRow(float y, int frameTag, const char* korean, const char* english) {
    float centreX = panel_->getContentSize().width / 2;
    const Pictures& pictures = picturesIn(korean_);
    auto selected = Sprite::create(pictures.selectedFrame);
    selected->setAnchorPoint({0.5f, 0.5f});
    selected->setPosition(centreX, y);
    // The row starts unchecked. isChecked() reads this visibility, so hiding or showing the frame
    // for another reason would change the consent state.
    selected->setVisible(false);
    selected->setTag(frameTag);
    panel_->addChild(selected, 0);

    auto label = brownLabel(korean_ ? korean : english, 20);
    // Replaces the centred anchor from brownLabel(), so the text starts at x = 126 whatever its
    // length in either language.
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(126, y);
    panel_->addChild(label, 3);

    auto frame = Sprite::create(pictures.frame);
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setPosition(centreX, y);
    panel_->addChild(frame, 0);

    auto box = Sprite::create(pictures.box);
    box->setPosition(98, y);
    box->setAnchorPoint({0.5f, 0.5f});
    panel_->addChild(box, 3);
    auto mark = Sprite::create(pictures.mark);
    mark->setPosition(98, y);
    mark->setAnchorPoint({0.5f, 0.5f});
    mark->setVisible(false);
    // The mark's tag is the frame's tag minus 5: 9 gives 4 (kTermsCheckTag) and 10 gives 5
    // (kPrivacyCheckTag). clickTermBox() finds the mark by the same offset, so renumbered tags
    // must keep this distance.
    mark->setTag(frameTag - 5);
    panel_->addChild(mark, 3);
}

void PrivacyPopupScene::setMenu() {
    auto menu = Menu::create();
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    panel_->addChild(menu, 2);
    menu_ = menu.get();

    float height = panel_->getContentSize().height;
    addRowArea(kTermsAreaTag, height - kTermsRowFromTop);
    addRowArea(kPrivacyAreaTag, height - kPrivacyRowFromTop);
    addViewButton(kTermsViewTag, height - 165);
    addViewButton(kPrivacyViewTag, height - 254);
    addAcceptButton();
}

// An invisible touch area over the row's box and text. Anchored at its left edge, it spans x = 76
// to 576 and ends before the View button centred at 664. The rows are 88 apart and an area is 70
// high, which leaves a gap of 18 between the two.
void PrivacyPopupScene::addRowArea(int tag, float y) {
    auto area =
        MenuItem::create(Size{500, 70}, [this](Object* sender) { menuButtonCallbacks(sender); });
    area->setAnchorPoint({0, 0.5f});
    area->setPosition(76, y);
    area->setTag(tag);
    menu_->addChild(area);
}

void PrivacyPopupScene::addViewButton(int tag, float y) {
    auto view = MenuItemLabel::create(brownLabel(korean_ ? "읽기" : "View", 21),
                                      [this](Object* sender) { menuButtonCallbacks(sender); });
    view->setAnchorPoint({0.5f, 0.5f});
    view->setPosition(664, y);
    view->setTag(tag);
    menu_->addChild(view);
}

void PrivacyPopupScene::addAcceptButton() {
    const Pictures& pictures = picturesIn(korean_);
    auto accept = MenuItemImage::create(pictures.buttonOff, pictures.buttonOn,
                                        [this](Object* sender) { menuButtonCallbacks(sender); });
    accept->setAnchorPoint({0.5f, 0.5f});
    Size panel = panel_->getContentSize();
    accept->setPosition(panel.width / 2, panel.height - 351);
    accept->setTag(kAcceptTag);
    // Matches the two unchecked rows; from here on clickTermBox() decides whether the button is
    // enabled.
    accept->setEnabled(false);
    auto label =
        Label::createWithTTF(korean_ ? "확인" : "Accept", kFont, 27, {}, TextHAlign::Center);
    label->setTextColor(kTextColor);
    label->setAnchorPoint({0.5f, 0.5f});
    Size size = accept->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    accept->addChild(label, 3);
    menu_->addChild(accept);
    acceptButton_ = accept.get();
}

void PrivacyPopupScene::menuButtonCallbacks(Object* sender) {
    // The tag belongs to Node, so a sender of another type, or null, is ignored before the sound
    // plays.
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    if (Util::getInstance()->isBackSound) AudioEngine::play2d("sound/ui_base_2.mp3", false, 1.0f);
    switch (item->getTag()) {
        case kTermsAreaTag:
            clickTermBox(kTermsFrameTag);
            break;
        case kPrivacyAreaTag:
            clickTermBox(kPrivacyFrameTag);
            break;
        case kTermsViewTag:
        case kPrivacyViewTag:
            clickViewBox(item->getTag());
            break;
        case kAcceptTag:
            clickAcceptButton();
            break;
        default:
            break;
    }
}

// A missing frame counts as unchecked, which keeps Accept disabled.
bool PrivacyPopupScene::isChecked(int frameTag) const {
    Node* frame = panel_->getChildByTag(frameTag);
    return frame && frame->isVisible();
}

void PrivacyPopupScene::clickTermBox(int frameTag) {
    // Toggles the selected frame and its mark together, so a second tap on the row takes the
    // agreement back.
    for (int tag : {frameTag, frameTag - 5}) {
        if (Node* node = panel_->getChildByTag(tag)) node->setVisible(!node->isVisible());
    }
    bool both = isChecked(kTermsFrameTag) && isChecked(kPrivacyFrameTag);
    acceptButton_->setEnabled(both);
    const Pictures& pictures = picturesIn(korean_);
    // The two pictures trade places with the state. With one row checked the button shows
    // buttonOff and has buttonOn as its pressed picture; with both checked it shows buttonOn and
    // turns to buttonOff while pressed.
    acceptButton_->setNormalImageFile(both ? pictures.buttonOn : pictures.buttonOff);
    acceptButton_->setSelectedImageFile(both ? pictures.buttonOff : pictures.buttonOn);
}

void PrivacyPopupScene::clickViewBox(int viewTag) {
    const AppConfig& config = AppConfig::current();
    bool korean = Util::isKorean();
    std::string page;
    if (viewTag == kTermsViewTag) {
        page = korean ? config.termsUrlKorean : config.termsUrlEnglish;
    } else if (viewTag == kPrivacyViewTag) {
        page = korean ? config.privacyUrlKorean : config.privacyUrlEnglish;
    } else {
        return;
    }
    // The page is captured by value because the gate runs this function only after the player has
    // passed it, when the local string is gone.
    Util::throughParentalGate([page] { Util::openNativeWebView(page); });
}

void PrivacyPopupScene::clickAcceptButton() {
    // The rows could re-enable Accept during the fade and store the consent a second time.
    menu_->setEnabled(false);
    acceptButton_->setEnabled(false);
    // Stored before the fade, so the consent holds even if the app ends during it.
    auto* settings = SettingsStore::getInstance();
    settings->setBoolForKey("isCheckPrivacy", true);
    // Writes the setting out now instead of leaving it to a later save.
    settings->flush();

    // Starts fully transparent and lies above the background (0) and the panel (1), so the fade
    // darkens both.
    auto curtain = LayerColor::create(Color4B{0, 0, 0, 0}, 1280, 720);
    curtain->setOpacity(0);
    addChild(curtain, 100);
    curtain->runAction(Sequence::create(FadeIn::create(kFadeSeconds), RemoveSelf::create()));
    // The delay runs on this layer and not on the curtain, which removes itself after the same
    // kFadeSeconds.
    runAction(Sequence::create(DelayTime::create(kFadeSeconds),
                               CallFunc::create([this] { goMainMenu(); })));
    MainScene::prefetchPictures();  // decoded during the fade
}

// Runs after clickAcceptButton() has prefetched the main menu's pictures; with the order reversed,
// the clean-up here would not know them as prefetched and they would not be spared.
void PrivacyPopupScene::goMainMenu() {
    MainScene::forgetAllButPrefetched();  // the consent's pictures are not shown again
    Director::getInstance()->replaceScene(MainScene::createScene());
}
