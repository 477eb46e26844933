// The message box: layout figures, buttons, receivers and touch blocking.

#include "Classes/popups/ToastBox.h"
#include "ClassesFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

using namespace engine;

namespace {
const std::string kLong(120, 'w');  // far wider than 600 points at size 25

// Keeps every reported index in order, so a test sees a doubled or misdirected answer as well as a
// missing one.
class Receiver : public ToastBoxDelegate {
  public:
    void clickedButtonAtIndex(ToastBox* /*box*/, int index) override { answers.push_back(index); }
    std::vector<int> answers;
};
}  // namespace

class ToastBoxTest : public ClassesFixture {
  protected:
    // The scene must be running before the layer can be added to it; the boxes are then opened on
    // that layer.
    ToastBoxTest() {
        h.run(Scene::create());
        layer = Layer::create();
        h.director().getRunningScene()->addChild(layer);
    }
    // The layer shares ownership of the box, so the returned pointer is good only while the box
    // stays in the scene. Order 100 puts it above whatever a test adds at 0.
    ToastBox* open(Ref<ToastBox> box) {
        layer->addChild(box, 100);
        h.frames(1);
        return box.get();
    }
    // Takes the last label directly under the panel. With a title there are two, so this relies on
    // the message being added after it. Button texts are children of the button pictures and are
    // not met here.
    Label* message(ToastBox* box) {
        for (const auto& child : box->getPanel()->getChildren())
            if (auto* label = dynamic_cast<Label*>(child.get())) last = label;
        return last;
    }
    float buttonFontSize(ToastBox* box, int index) {
        Node* image = box->getButton(index)->getNormalImage();
        return dynamic_cast<Label*>(image->getChildren().front().get())->getFontSize();
    }
    // The point is worked out from the button's place on the screen, so the tap follows the
    // panel's size and position.
    void tapButton(ToastBox* box, int index) {
        h.tap(box->getButton(index)->convertToWorldSpaceAR({0, 0}));
    }

    Ref<Layer> layer;
    Label* last = nullptr;
    std::vector<int> answers;
};

// The panel is the text plus 60 wide, but at least 450 with one button and 512 with two. A text
// 500 wide would give 560, while "Hi" stays at the minimum. An empty second text means no second
// button.
TEST_F(ToastBoxTest, PanelWidthButtonsAndWrapFollowTheTexts) {
    struct Case {
        const char* name;
        std::string message, second;
        float minWidth;
        bool wraps;
    };
    const Case cases[] = {
        {"one button", "Hi", "", 450, false},
        {"two buttons", "Hi", "Yes", 512, false},
        {"long message", kLong, "", 450, true},
    };
    for (const Case& c : cases) {
        ToastBox* box = open(ToastBox::create(c.message.c_str(), "No", c.second.c_str(), false));
        Label* text = message(box);
        Size panel = box->getPanel()->getContentSize();
        Size textSize = text->getContentSize();
        // A width of 0 leaves the label unwrapped; only a text too long for one line gets the
        // limit of 600.
        EXPECT_EQ(text->getDimensions().width, c.wraps ? 600.0f : 0.0f) << c.name;
        EXPECT_LE(textSize.width, 600.0f) << c.name;
        EXPECT_FLOAT_EQ(panel.width, std::max(textSize.width + 60, c.minWidth)) << c.name;
        EXPECT_FLOAT_EQ(panel.height, textSize.height + 131) << c.name;
        if (c.wraps) {
            EXPECT_GT(textSize.height, 2 * 25.0f) << c.name;
        }
        // The height is cut to a whole number: a text 29 high gives a panel of 160, and 160 - 14.5
        // - 30 = 115.5 becomes 115.
        EXPECT_EQ(text->getPosition(),
                  (Vec2{panel.width / 2, float(int(panel.height - textSize.height / 2 - 30))}))
            << c.name;
        EXPECT_EQ(box->getPanel()->getPosition(), (Vec2{512, 307})) << c.name;

        MenuItemImage* first = box->getButton(0);
        float w = first->getContentSize().width;
        if (c.second.empty()) {
            EXPECT_EQ(box->getButton(1), nullptr) << c.name;
            EXPECT_EQ(first->getPosition(), (Vec2{panel.width / 2, 50})) << c.name;
        } else {
            // The two buttons mirror each other about the middle with 100 between their edges. For
            // buttons 160 wide on a panel of 512, the centres are at 126 and 386.
            EXPECT_EQ(first->getPosition(), (Vec2{panel.width / 2 - (w / 2 + 50), 50})) << c.name;
            EXPECT_EQ(box->getButton(1)->getPosition(), (Vec2{panel.width / 2 + w / 2 + 50, 50}))
                << c.name;
        }
        // Clears the layer for the next case; the pointers taken above must not be used after
        // this.
        box->removeFromParent();
    }
}

// A title makes the panel 50 higher than the 131 added without one, and the message sinks by one
// and a half title heights. With both texts 30 high the panel is 211, the untitled position 166
// and the final one 121.
TEST_F(ToastBoxTest, TitleMovesTheMessageDownAndLeftAligns) {
    ToastBox* box =
        open(ToastBox::create(ToastBox::ButtonCallback{}, "Title", "Message", "OK", "", false));
    Label* text = message(box);
    EXPECT_EQ(text->getString(), "Message");
    EXPECT_EQ(text->getAlignment(), TextHAlign::Left);
    Label* title = nullptr;
    for (const auto& child : box->getPanel()->getChildren())
        if (auto* l = dynamic_cast<Label*>(child.get()); l && l->getString() == "Title") title = l;
    ASSERT_NE(title, nullptr);
    Size panel = box->getPanel()->getContentSize();
    float th = title->getContentSize().height;
    EXPECT_FLOAT_EQ(panel.height, text->getContentSize().height + 181);
    EXPECT_EQ(title->getPosition(), (Vec2{panel.width / 2, panel.height - (th + 40)}));
    float y = float(int(panel.height - text->getContentSize().height / 2 - 30));
    EXPECT_FLOAT_EQ(text->getPositionY(), float(int(y - 1.5f * th)));
}

// Only the text that does not fit is reduced; the short one keeps size 23.
TEST_F(ToastBoxTest, LongButtonTextsShrinkToAnIntegerSize) {
    ToastBox* box = open(ToastBox::create("Q", "No", "A much too long answer text", false));
    EXPECT_EQ(buttonFontSize(box, 0), 23.0f);
    float reduced = buttonFontSize(box, 1);
    EXPECT_LT(reduced, 23.0f);
    EXPECT_EQ(reduced, float(int(reduced)));
    Node* image = box->getButton(1)->getNormalImage();
    auto* label = dynamic_cast<Label*>(image->getChildren().front().get());
    // The text leaves 20 points of the picture's width free, with 1 point of tolerance for
    // measuring.
    EXPECT_LE(label->getContentSize().width, image->getContentSize().width - 20 + 1);
    // The pressed picture has a label of its own, which needs the same size or the text would jump
    // under the finger.
    auto* pressed =
        dynamic_cast<Label*>(box->getButton(1)->getSelectedImage()->getChildren().front().get());
    EXPECT_EQ(pressed->getFontSize(), reduced);
}

// Both pictures grow by 5 percent. The first is also moved back by half the growth: at 200 wide it
// gains 10 and shifts 5 left, so it spreads evenly. The second keeps its position and grows away
// from its corner.
TEST_F(ToastBoxTest, PressedPicturesGrowAboutTheirCentreOrCorner) {
    ToastBox* box = open(ToastBox::create("Q", "No", "Yes", false));
    Node* first = box->getButton(0)->getSelectedImage();
    Size size = first->getContentSize();
    EXPECT_FLOAT_EQ(first->getScale(), 1.05f);
    EXPECT_EQ(first->getPosition(), (Vec2{-0.025f * size.width, -0.025f * size.height}));
    Node* second = box->getButton(1)->getSelectedImage();
    EXPECT_FLOAT_EQ(second->getScale(), 1.05f);
    EXPECT_EQ(second->getPosition(), (Vec2{0, 0}));
}

// With both a callback and a delegate set, only the callback hears the answer; the delegate is
// told when there is no callback. A tap closes the box in all three cases and takes it out of the
// shared record.
TEST_F(ToastBoxTest, ButtonReportsToTheCallbackOverTheDelegateAndCloses) {
    Receiver receiver;
    ToastBox* box = open(ToastBox::create(
        [this](ToastBox*, int index) { answers.push_back(index); }, "Q", "No", "Yes", true));
    box->delegate = &receiver;
    EXPECT_EQ(Util::getInstance()->activeToastBox, box);
    // Lets the opening animation finish first; the second box below is tapped without this wait.
    h.step(0.35f);
    tapButton(box, 1);
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_TRUE(receiver.answers.empty());
    EXPECT_EQ(Util::getInstance()->activeToastBox, nullptr);
    EXPECT_EQ(h.first<ToastBox>(), nullptr);
    EXPECT_TRUE(played("sound/ui_base_2.mp3"));

    ToastBox* second = open(ToastBox::create("Q", "No", "", true));
    second->delegate = &receiver;
    tapButton(second, 0);  // buttons work while it still opens
    EXPECT_EQ(receiver.answers, std::vector<int>{0});

    ToastBox* silent = open(ToastBox::create("Q", "OK", "", false));
    tapButton(silent, 0);  // nobody to tell: it only closes
    EXPECT_EQ(h.first<ToastBox>(), nullptr);
}

// The bool parameter of the lambda selects the opened callback, not the button one. The checks at
// about 0.2 and 0.35 s enclose the end of the animation, and the exact list shows that it fires
// once.
TEST_F(ToastBoxTest, OpenedCallbackFiresWhenTheOpeningAnimationEnds) {
    std::vector<bool> opened;
    auto created = ToastBox::create([&](bool ok) { opened.push_back(ok); }, "Q", "OK", "", true);
    // The small starting scale is already set at creation, before the box joins a layer.
    EXPECT_FLOAT_EQ(created->getPanel()->getScale(), 0.7f);
    ToastBox* box = open(created);
    h.step(0.2f);
    EXPECT_TRUE(opened.empty());
    h.step(0.15f);
    EXPECT_EQ(opened, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(box->getPanel()->getScale(), 1.0f);
}

// An invisible button as large as the screen lies below the box. The first tap proves that it
// reacts, so its later silence is the box's doing.
TEST_F(ToastBoxTest, SwallowsEveryTouchOutsideItsButtons) {
    int fired = 0;
    auto below = MenuItemImage::create();
    below->setContentSize({1024, 614});
    below->setPosition(512, 307);
    below->setCallback([&](Object*) { ++fired; });
    auto menu = Menu::create(below);
    menu->setPosition(0, 0);
    layer->addChild(menu, 0);
    h.tap({10, 10});
    ASSERT_EQ(fired, 1);

    ToastBox* box = open(ToastBox::create("Q", "No", "Yes", false));
    Vec2 panelCentre = box->getPanel()->getPosition();
    // Two points beside the panel and one on it: the taps must neither reach the button below nor
    // close the box.
    for (Vec2 at : {Vec2{10, 10}, Vec2{1000, 600}, panelCentre})
        h.tap(at);
    EXPECT_EQ(fired, 1);
    EXPECT_NE(h.first<ToastBox>(), nullptr);
}

TEST_F(ToastBoxTest, ABoxFreedWithItsSceneIsNoLongerRegistered) {
    open(ToastBox::create("Q", "No", "Yes", false));
    ASSERT_NE(Util::getInstance()->activeToastBox, nullptr);
    h.run(Scene::create());  // the old scene and the box go
    // The fixture holds a reference of its own to the layer, which would keep the box alive after
    // its scene has gone.
    layer.reset();
    h.frames(1);
    // The record does not own the box, so it has to be cleared when the box is freed without an
    // answer.
    EXPECT_EQ(Util::getInstance()->activeToastBox, nullptr);
}
