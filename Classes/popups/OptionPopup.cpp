/*
 * Builds the settings panel from its constructor and routes the buttons through one handler that
 * branches on their tags. setUITwo() fixes the order: dim layer and panel, then the menu on the
 * panel, then the buttons, since each step uses the pointers stored before it. The node tree owns
 * what is built, and the members only point into it.
 */
#include "Classes/popups/OptionPopup.h"

#include "Classes/ScaleMenuItem.h"
#include "Classes/Util.h"
#include "Classes/popups/PopupBlocker.h"
#include "engine/actions/Ease.h"
#include "engine/actions/ScaleTo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {
const char* const kFont = "common/font/brumel.ttf";
constexpr float kOptionIconY = 203;
constexpr float kOptionButtonY = 99;
constexpr float kCloseInset = 14;

// The label language is read when the popup is built: 1 is Korean, anything else English.
bool storedKorean() {
    return Util::isKorean();
}
}  // namespace

OptionPopup::OptionPopup(E_CATEGORY category, Callback callback)
    : callback_(std::move(callback)), category_(category) {
    Layer::init();
    // Must be set before setUITwo(), whose makeBlockMenu() loads the panel from this path.
    panelImage_ = std::string(kFolder) + "popup_back_4.png";
    // Another category leaves the layer empty, with panel_ and buttonMenu_ null.
    if (category_ == CATEGORY_MAIN) setUITwo();
}

OptionPopup::~OptionPopup() = default;

void OptionPopup::makeBlockMenu() {
    dimLayer_ = PopupBlocker::addTo(*this);
    Size win = Director::getInstance()->getWinSize();
    auto panel = Sprite::create(panelImage_);
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setTag(1);
    panel->setPosition(win.width / 2, win.height / 2);
    dimLayer_->addChild(panel, 1);
    panel_ = panel.get();
}

void OptionPopup::setUITwo() {
    makeBlockMenu();
    auto menu = Menu::create();
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    menu->setContentSize(panel_->getContentSize());
    panel_->addChild(menu, 4);
    buttonMenu_ = menu.get();

    createCloseButton();
    // The last argument, 351, is the x shared by icon and button in panel coordinates; it is fixed
    // and does not follow the panel's width.
    createOptionButton(kPrivacyTag, "개인정보방침", "Privacy Policy", "icon_setup_privacy.png",
                       351);
    // The panel already has scale 1; the ease keeps the opening consistent with other popups.
    panel_->runAction(EaseBackOut::create(ScaleTo::create(0.3f, 1.0f)));
}

void OptionPopup::createCloseButton() {
    auto close = ScaleMenuItem::create(std::string(kFolder) + "button_close.png",
                                       [this](Object* sender) { callbackMenuButtons(sender); });
    close->setAnchorPoint({0.5f, 0.5f});
    Size panel = panel_->getContentSize();
    // The centre sits 14 in from the top right corner: a panel of 400 by 300 would put it at (386,
    // 286).
    close->setPosition(panel.width - kCloseInset, panel.height - kCloseInset);
    close->setTag(kCloseTag);
    buttonMenu_->addChild(close);
}

// One call adds an icon to the panel and a labelled button to the menu, so the menu must exist
// already. A new tag also needs a case in callbackMenuButtons(), or its press only plays the
// sound.
void OptionPopup::createOptionButton(int tag, const char* korean, const char* english,
                                     const char* icon, float x) {
    auto iconSprite = Sprite::create(std::string(kFolder) + icon);
    iconSprite->setAnchorPoint({0.5f, 0.5f});
    iconSprite->setPosition(x, kOptionIconY);
    panel_->addChild(iconSprite, 2);

    auto button = ScaleMenuItem::create(std::string(kFolder) + "button.png",
                                        [this](Object* sender) { callbackMenuButtons(sender); });
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(x, kOptionButtonY);
    button->setTag(tag);
    buttonMenu_->addChild(button);

    auto label =
        Label::createWithTTF(storedKorean() ? korean : english, kFont, 22, {}, TextHAlign::Center);
    label->setTextColor({255, 255, 255, 255});
    label->setAnchorPoint({0.5f, 0.5f});
    // The label is a child of the button, so it is centred in the button's space and follows its
    // moves and scaling.
    Size size = button->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    button->addChild(label);
}

void OptionPopup::callbackMenuButtons(Object* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    if (Util::getInstance()->isBackSound) AudioEngine::play2d("sound/ui_base_2.mp3", false, 1.0f);
    switch (item->getTag()) {
        // The lambda takes a copy of the callback instead of this, so it still works if the popup
        // is gone by the time the gate is passed.
        case kPrivacyTag:
            // The opener shows the page: it hears of the button once an adult let it through.
            Util::throughParentalGate([callback = callback_] {
                if (callback) callback(1);
            });
            break;
        case kCloseTag:
            removeFromParentAndCleanup(true);
            break;
        default:
            break;
    }
}
