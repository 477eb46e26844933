/*
 * Builds a modal notice in one pass from the constructor: the kind picks a set of texts, images
 * and heights, and build() turns it into nodes. The order matters, because the panel hangs on the
 * dim layer and the button's menu hangs on the panel. A press plays the click sound, reports to
 * the opener and then removes the popup with everything below it.
 */
#include "Classes/popups/CommonPopup.h"

#include <string>

#include "Classes/ScaleMenuItem.h"
#include "Classes/Util.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

using namespace engine;

namespace {
const char* const kFont = "common/font/brumel.ttf";
const Color4B kTextColor{73, 42, 21, 255};
const Color4B kButtonTextColor{255, 255, 255, 255};
const char* const kDateLine = "(점검 일시 : 2021/02/03))";
constexpr int kTouchBlockers = 8;
constexpr float kDateY = 150;
constexpr float kButtonY = 73;

// Any language other than exactly "korean" gets the English texts.
bool isKorean() {
    return Util::getLanguage() == "korean";
}

Ref<Label> makeText(const std::string& text, float size, const Color4B& color) {
    auto label = Label::createWithTTF(text, kFont, size, {}, TextHAlign::Center);
    label->setTextColor(color);
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}
}  // namespace

// What differs between the kinds. iconY and messageY are centres in the panel's coordinates, as
// both nodes are anchored in the middle. The strings are borrowed pointers and must stay valid
// during build(); the callers pass literals.
struct CommonPopup::Layout {
    const char* folder;
    const char* icon;
    float iconY;
    const char* messageKorean;
    const char* messageEnglish;
    float messageY;
    bool dateLine;
    const char* buttonKorean;
    const char* buttonEnglish;
};

CommonPopup::CommonPopup(E_POPUP kind, Callback callback)
    : CommonPopup(kind, std::move(callback), Director::getInstance()->getWinSize().width) {}

// The width only picks the font sizes, and by exact equality: 1023 or 1025 gets the large ones.
// The layers are still sized from the director's window.
CommonPopup::CommonPopup(E_POPUP kind, Callback callback, float windowWidth)
    : callback_(std::move(callback)), smallWindow_(windowWidth == 1024), kind_(kind) {
    Layer::init();
    // There is no default branch, so another value leaves an empty layer whose getDimLayer() and
    // getButtonMenu() return null.
    switch (kind_) {
        case POPUP_NETWORK_ERROR:
            setNetworkErrorUI();
            break;
        case POPUP_MAINTENANCE:
            setMaintanenceUI();
            break;
        case POPUP_RPC_EXCEPTION:
            setRPCExceptionUI();
            break;
    }
}

CommonPopup::~CommonPopup() = default;

void CommonPopup::setNetworkErrorUI() {
    build({"common/img/popup/network/", "icon_wifi.png", 285,
           "네트워크 연결이 불안정해요.\n앱을 재실행해 주세요.",
           "Something went wrong.\nPlease try again.", 173, false, "확인", "OK"});
}

// The one kind with a date line: its message is centred at 187, above the date at kDateY, 150.
void CommonPopup::setMaintanenceUI() {
    build({"common/img/popup/maintenance/", "icon_maintenance.png", 291, "서비스 점검 중이에요.",
           "The app is currently under\nmaintenance.", 187, true, "확인", "OK"});
}

void CommonPopup::setRPCExceptionUI() {
    build({"common/img/popup/maintenance/", "icon_maintenance.png", 291,
           "에러가 발생했어요.\n앱을 재실행해 주세요.", "Something went wrong.\nPlease try again.",
           116, false, "확인", "OK"});
}

void CommonPopup::build(const Layout& layout) {
    makeBlockMenu();
    Node* panel = addPanel(layout);
    // Children are placed in the panel's own space, so this is half its width and not half the
    // window's.
    float centreX = panel->getContentSize().width / 2;

    auto icon = Sprite::create(std::string(layout.folder) + layout.icon);
    icon->setAnchorPoint({0.5f, 0.5f});
    icon->setPosition(centreX, layout.iconY);
    panel->addChild(icon);

    bool korean = isKorean();
    auto message = makeText(korean ? layout.messageKorean : layout.messageEnglish,
                            smallWindow_ ? 26 : 36, kTextColor);
    message->setPosition(centreX, layout.messageY);
    panel->addChild(message);

    if (layout.dateLine) {
        auto date = makeText(kDateLine, smallWindow_ ? 22 : 32, kTextColor);
        date->setPosition(centreX, kDateY);
        panel->addChild(date);
    }
    addButton(panel, layout);
}

// Eight stacked full-window items: a touch anywhere outside the button lands on one of them
// and ends there, so nothing below the popup sees it.
void CommonPopup::makeBlockMenu() {
    Size win = Director::getInstance()->getWinSize();
    auto dim = LayerColor::create(Color4B{0, 0, 0, 100}, win.width, win.height);
    dim->setTag(0);
    addChild(dim);
    dimLayer_ = dim.get();
    for (int i = 0; i < kTouchBlockers; ++i) {
        // The item has no image to take a size from, so it is given the dim layer's size below and
        // covers the window.
        auto blocker = MenuItemImage::create();
        blocker->setAnchorPoint({0, 0});
        blocker->setPosition(0, 0);
        blocker->setContentSize(dim->getContentSize());
        auto menu = Menu::create(blocker);
        menu->setAnchorPoint({0, 0});
        menu->setPosition(0, 0);
        dim->addChild(menu);
    }
}

Node* CommonPopup::addPanel(const Layout& layout) {
    auto panel = Sprite::create(std::string(layout.folder) + "popup_back_3.png");
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setTag(1);
    Size win = Director::getInstance()->getWinSize();
    panel->setPosition(win.width / 2, win.height / 2);
    dimLayer_->addChild(panel, 1);
    // The raw pointer stays valid after the local reference goes, because the dim layer now holds
    // the panel.
    return panel.get();
}

void CommonPopup::addButton(Node* panel, const Layout& layout) {
    auto menu = Menu::create();
    // With its corner on the panel's corner and the same size, the menu lets button positions be
    // given in panel coordinates.
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    menu->setContentSize(panel->getContentSize());
    panel->addChild(menu, 4);
    buttonMenu_ = menu.get();

    // The lambda holds a bare this because the button lives below the popup; a counted reference
    // would form a cycle and keep both alive.
    auto button = ScaleMenuItem::create(std::string(layout.folder) + "button.png",
                                        [this](Object* sender) { callbackMenuButtons(sender); });
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(panel->getContentSize().width / 2, kButtonY);
    button->setTag(kButtonTag);
    menu->addChild(button);

    auto text = makeText(isKorean() ? layout.buttonKorean : layout.buttonEnglish,
                         smallWindow_ ? 23 : 32, kButtonTextColor);
    Size size = button->getContentSize();
    text->setPosition(size.width / 2, size.height / 2);
    button->addChild(text);
}

void CommonPopup::callbackMenuButtons(Object* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    if (Util::getInstance()->isBackSound) AudioEngine::play2d("sound/ui_base_2.mp3", false, 1.0f);
    if (item->getTag() != kButtonTag) return;
    Ref<CommonPopup> keepAlive(this);  // the callback may tear down the opener's scene
    // The callback runs before the popup is removed, and an empty one is skipped, so the button
    // still closes the notice.
    if (callback_) callback_(0);
    removeFromParentAndCleanup(true);
}
