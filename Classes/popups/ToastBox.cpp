/*
 * Assembles a modal message box and delivers its answer once a button is pressed. The create forms
 * store their callback and the animation flag first and then call setContents, which reads them
 * while building. It registers the box, adds the dim layer, measures the message, sizes the panel
 * around it and finally adds the buttons. A press arrives in menuButtonCallback, which unregisters
 * the box, informs the receiver and removes the box. The registration in Util is shared by all
 * boxes, so the newest one replaces an earlier entry.
 */
#include "Classes/popups/ToastBox.h"

#include <algorithm>

#include "Classes/Util.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

using namespace engine;

namespace {
const char* const kFont = "common/font/brumel.ttf";
const char* const kPanelImage = "image/toast/background.png";
const char* const kButtonImage = "image/toast/button.png";
constexpr int kTouchBlockers = 8;
constexpr float kWrapWidth = 600;
constexpr float kButtonFontSize = 23;

Ref<ToastBox> makeBox() {
    auto box = make<ToastBox>();
    box->init();
    return box;
}
}  // namespace

ToastBox::ToastBox() = default;

// A box freed without a button press (its scene replaced) must not stay registered.
ToastBox::~ToastBox() {
    // The comparison matters because a newer box may have registered itself since; its entry must
    // survive the end of this one.
    if (Util::s_player && Util::s_player->activeToastBox == this) {
        Util::s_player->activeToastBox = nullptr;
    }
}

// This form and the next differ only in the callback type, so the callable's parameters choose
// between them: one taking a bool is told of the opening, one taking a box and an index gets the
// answer.
Ref<ToastBox> ToastBox::create(OpenedCallback opened, const char* message, const char* firstText,
                               const char* secondText, bool animate) {
    auto box = makeBox();
    box->openedCallback_ = std::move(opened);
    box->animate_ = animate;
    box->setContents("", message, firstText, secondText);
    return box;
}

Ref<ToastBox> ToastBox::create(ButtonCallback callback, const char* message, const char* firstText,
                               const char* secondText, bool animate) {
    return create(std::move(callback), "", message, firstText, secondText, animate);
}

Ref<ToastBox> ToastBox::create(ButtonCallback callback, const char* title, const char* message,
                               const char* firstText, const char* secondText, bool animate) {
    auto box = makeBox();
    box->buttonCallback_ = std::move(callback);
    box->animate_ = animate;
    box->setContents(title, message, firstText, secondText);
    return box;
}

Ref<ToastBox> ToastBox::create(const char* message, const char* firstText, const char* secondText,
                               bool animate) {
    return create(ButtonCallback{}, "", message, firstText, secondText, animate);
}

void ToastBox::setContents(const char* title, const char* message, const char* firstText,
                           const char* secondText) {
    Util::getInstance()->activeToastBox = this;
    // The dim layer comes first: the panel is centred by its size and, being added later, is drawn
    // above it.
    addDimmingAndTouchBlock();

    bool twoButtons = secondText && *secondText;
    bool hasTitle = title && *title;
    float minWidth = twoButtons ? 512 : 450;

    auto text = Label::createWithTTF(message ? message : "", kFont, 25, {},
                                     hasTitle ? TextHAlign::Left : TextHAlign::Center);
    // Only a text wider than 600 is wrapped; height 0 leaves the number of lines open. The size is
    // read after this, so the panel fits the wrapped text.
    if (text->getContentSize().width > kWrapWidth) text->setDimensions(kWrapWidth, 0);
    text->setTextColor(Color4B{66, 66, 66, 255});
    Size textSize = text->getContentSize();

    auto panel = Scale9Sprite::create(kPanelImage);
    // The minimum width leaves room for the buttons. A text 300 wide needs 360, so the panel
    // becomes 450 wide with one button and 512 with two. A text 25 high gives a height of 156, or
    // 206 with a title.
    panel->setContentSize(
        {std::max(textSize.width + 60, minWidth), textSize.height + (hasTitle ? 181.0f : 131.0f)});
    Size dimSize = dimLayer_->getContentSize();
    panel->setPosition(dimSize.width / 2, dimSize.height / 2);
    addChild(panel);
    panel->setScale(animate_ ? 0.7f : 1.0f);
    panel_ = panel.get();
    Size panelSize = panel->getContentSize();

    // The text's top edge lies 30 below the panel's top, and the cast drops the fraction: 156 -
    // 12.5 - 30 = 113.5 becomes 113.
    float y = static_cast<float>(static_cast<int>(panelSize.height - textSize.height / 2 - 30));
    if (hasTitle) {
        auto titleLabel = Label::createWithTTF(title, kFont, 26, {}, TextHAlign::Center);
        titleLabel->setTextColor(Color4B{73, 42, 21, 255});
        titleLabel->setAnchorPoint({0.5f, 0.5f});
        float titleHeight = titleLabel->getContentSize().height;
        titleLabel->setPosition(panelSize.width / 2, panelSize.height - (titleHeight + 40));
        panel->addChild(titleLabel, 2);
        // A title pushes the message down by one and a half title heights, so a title 30 high
        // lowers it by 45.
        y = static_cast<float>(static_cast<int>(y - 1.5f * titleHeight));
    }
    text->setPosition(panelSize.width / 2, y);
    panel->addChild(text, 2);

    if (animate_) {
        // The panel grows from 0.7 to full size, overshooting slightly before it settles. The
        // opened callback belongs to this sequence, so a box created without animation does not
        // call it.
        panel->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.3f, 1.0f)),
                                          CallFunc::create([this] {
                                              if (openedCallback_) openedCallback_(true);
                                          })));
    }
    addButtons(firstText, secondText);
}

void ToastBox::addDimmingAndTouchBlock() {
    Size win = Director::getInstance()->getWinSize();
    auto dim = LayerColor::create(Color4B{0, 0, 0, 100}, win.width, win.height);
    addChild(dim);
    dimLayer_ = dim.get();
    Size size = dim->getContentSize();
    for (int i = 0; i < kTouchBlockers; ++i) {
        // These items get no callback, so a touch that ends on one has no effect.
        auto blocker = MenuItemImage::create();
        blocker->setContentSize(size);
        blocker->setPosition(size.width / 2, size.height / 2);
        auto menu = Menu::create(blocker);
        menu->setPosition(0, 0);
        dim->addChild(menu);
    }
}

void ToastBox::addButtons(const char* firstText, const char* secondText) {
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    panel_->addChild(menu, 3);
    Size panelSize = panel_->getContentSize();

    auto first = makeButton(0, firstText);
    menu->addChild(first);
    float width = first->getContentSize().width;
    float height = first->getContentSize().height;
    // The first button's pressed picture grows about its centre.
    Node* pressed = first->getSelectedImage();
    pressed->setScale(1.05f);
    // A button 160 wide grows by 8 when scaled by 1.05, so moving it 4 to the left spreads the
    // growth evenly over both sides.
    pressed->setPosition(-0.025f * width, -0.025f * height);

    if (!secondText || !*secondText) {
        first->setPosition(panelSize.width / 2, 50);
        return;
    }
    // The buttons stand symmetrically about the panel's middle with 100 between them. On a panel
    // 512 wide, buttons 160 wide are centred at 126 and 386, with inner edges at 206 and 306.
    first->setPosition(panelSize.width / 2 - (width / 2 + 50), 50);
    auto second = makeButton(1, secondText);
    second->getSelectedImage()->setScale(1.05f);
    second->setPosition(panelSize.width / 2 + width / 2 + 50, 50);
    menu->addChild(second);
}

Ref<MenuItemImage> ToastBox::makeButton(int tag, const char* text) {
    auto button = MenuItemImage::create(kButtonImage, kButtonImage,
                                        [this](Object* sender) { menuButtonCallback(sender); });
    button->setTag(tag);
    // Both states use the same picture, and each image carries its own label, so the text is also
    // there while the button is pressed and scales with that image.
    addButtonText(button->getNormalImage(), text);
    addButtonText(button->getSelectedImage(), text);
    return button;
}

// Shrinks the text to an integer font size so that it fits the button less 20 points.
void ToastBox::addButtonText(Node* image, const char* text) {
    auto label =
        Label::createWithTTF(text ? text : "", kFont, kButtonFontSize, {}, TextHAlign::Center);
    float labelWidth = label->getContentSize().width;
    float buttonWidth = image->getContentSize().width;
    // An empty text has no width, and the check avoids dividing by zero.
    if (labelWidth > 0) {
        // On a button 160 wide, 140 is usable: a text 200 wide gives 0.7, and 23 * 0.7 = 16.1
        // becomes size 16. The cap of 1 keeps short texts at 23.
        float fit = std::min((buttonWidth - 20) / labelWidth, 1.0f);
        label->setFontSize(static_cast<float>(static_cast<int>(kButtonFontSize * fit)));
    }
    Size size = image->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    image->addChild(label);
}

MenuItemImage* ToastBox::getButton(int index) const {
    if (!panel_) return nullptr;
    // The panel holds a single menu, and the blockers' menus hang on the dim layer, so the first
    // menu found is the one with the buttons. Asking a one-button box for index 1 gives null.
    for (const Ref<Node>& child : panel_->getChildren()) {
        if (auto* menu = dynamic_cast<Menu*>(child.get())) {
            return dynamic_cast<MenuItemImage*>(menu->getChildByTag(index));
        }
    }
    return nullptr;
}

void ToastBox::menuButtonCallback(Object* sender) {
    Ref<ToastBox> keepAlive(this);  // the receiver may remove the box or its parent
    Util* util = Util::getInstance();
    if (util->isBackSound) AudioEngine::play2d("sound/ui_base_2.mp3", false, 1.0f);
    // Cleared before the receiver is told, because the receiver may open another box that
    // registers itself; clearing afterwards would erase that entry.
    util->activeToastBox = nullptr;
    auto* item = dynamic_cast<Node*>(sender);
    int index = item ? item->getTag() : 0;
    // A button callback takes precedence, and the delegate is asked only without one. The delegate
    // is a plain pointer, so it must still exist when a button is pressed.
    if (buttonCallback_) {
        buttonCallback_(this, index);
    } else if (delegate) {
        delegate->clickedButtonAtIndex(this, index);
    }
    removeFromParentAndCleanup(true);
}
