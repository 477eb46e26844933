#include "Classes/popups/AdAppPopup.h"

#include <algorithm>

#include "Classes/CommonRPC.h"
#include "Classes/ScaleMenuItem.h"
#include "Classes/Util.h"
#include "Classes/popups/PopupBlocker.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {
const char* const kFont = "common/font/brumel.ttf";
const char* const kFolder = "common/img/popup/adpopup/";
constexpr float kCloseInset = 20;
constexpr float kStoreButtonY = -5;  // its centre just below the picture's lower edge
constexpr float kTextY = 396;

Ref<Label> whiteLabel(const std::string& text, float size) {
    auto label = Label::createWithTTF(text, kFont, size, {}, TextHAlign::Center);
    label->setTextColor({255, 255, 255, 255});
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}
}  // namespace

AdAppPopup::AdAppPopup() {
    Layer::init();
    hasRecord_ = setPopupInfo();
    if (!hasRecord_) return;
    makeBlockMenu();
    setUi();
}

AdAppPopup::~AdAppPopup() = default;

bool AdAppPopup::setPopupInfo() {
    Util* util = Util::getInstance();
    int index = std::max(util->getPopupIndex(), 0);
    if (static_cast<size_t>(index) >= util->popupInfos.size()) {
        // A stored index from an earlier, longer list (or an empty list): nothing to show,
        // and the schedule stays as it is.
        log("AdAppPopup: no popup record at index %d of %zu", index, util->popupInfos.size());
        return false;
    }
    const PopupInfo& info = util->popupInfos[static_cast<size_t>(index)];
    // The file the download stored, named after the picture's URL.
    picturePath_ = CommonRPC::picturePath(info.imgUrl + info.img);
    if (!pictureLoads()) {
        // An empty popup would put its close button under the store button: none at all, and
        // the slot stays for a day the picture is there.
        log("AdAppPopup: the picture %s is missing or unreadable; no popup", picturePath_.c_str());
        return false;
    }
    package_ = info.package;
    text_ = info.imgText;
    util->setPopupIndex(index + 1);
    return true;
}

bool AdAppPopup::pictureLoads() const {
    if (picturePath_.empty()) return false;  // an unsafe name: never stored
    auto texture = TextureCache::getInstance()->addImage(picturePath_);
    return texture && texture->pixelsWide() > 0;
}

void AdAppPopup::makeBlockMenu() {
    dimLayer_ = PopupBlocker::addTo(*this);
}

void AdAppPopup::setUi() {
    auto picture = picturePath_.empty() ? Sprite::create() : Sprite::create(picturePath_);
    picture->setAnchorPoint({0.5f, 0.5f});
    Size win = Director::getInstance()->getWinSize();
    picture->setPosition(win.width / 2, win.height / 2);
    picture->setTag(1);
    dimLayer_->addChild(picture, 1);
    picture_ = picture.get();

    addButtons();
    addText();
    report("show", package_);
}

void AdAppPopup::addButtons() {
    Size size = picture_->getContentSize();
    auto menu = Menu::create();
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    menu->setContentSize(size);
    picture_->addChild(menu, 2);
    buttonMenu_ = menu.get();

    auto onPress = [this](Object* sender) { menuButtonCallback(sender); };
    auto close = ScaleMenuItem::create(std::string(kFolder) + "button_close.png", onPress);
    close->setAnchorPoint({0.5f, 0.5f});
    close->setPosition(size.width - kCloseInset, size.height - kCloseInset);
    close->setTag(kCloseTag);
    menu->addChild(close);

    auto store = ScaleMenuItem::create(std::string(kFolder) + "button.png", onPress);
    store->setAnchorPoint({0.5f, 0.5f});
    store->setPosition(size.width / 2, kStoreButtonY);
    store->setTag(kStoreTag);
    menu->addChild(store);
    auto label = whiteLabel(Util::getLanguage() == "korean" ? "앱스토어 가기" : "Go to Store", 23);
    Size button = store->getContentSize();
    label->setPosition(button.width / 2, button.height / 2);
    store->addChild(label);
}

void AdAppPopup::addText() {
    auto label = whiteLabel(text_, 32);
    label->setPosition(picture_->getContentSize().width / 2, kTextY);
    float width = label->getContentSize().width;
    if (width > kMaxTextWidth) label->setScale(kMaxTextWidth / width);
    picture_->addChild(label);
    textLabel_ = label.get();
}

void AdAppPopup::menuButtonCallback(Object* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    if (Util::getInstance()->isBackSound) AudioEngine::play2d("sound/ui_base_2.mp3", false, 1.0f);
    if (item->getTag() == kStoreTag) {
        moveAppStore(package_);
    } else if (item->getTag() == kCloseTag) {
        removeFromParentAndCleanup(true);
    }
}

// The engine is not paused here: on a phone the store page sends the app to the background,
// whose handler pauses it already, and on the desktop nothing would resume it.
void AdAppPopup::moveAppStore(const std::string& package) {
    Util::move_app(package);
    report("click", package);
}

void AdAppPopup::report(const std::string& action, const std::string& package) {
    CommonRPC::getInstance()->setUserAction(action, Util::getPackageID(), Util::getLanguage(), 0, 0,
                                            0, 1, package);
}
