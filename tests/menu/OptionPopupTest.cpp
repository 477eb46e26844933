// The settings panel: its label language, what its two buttons do, and that it blocks touches.

#include "Classes/ScaleMenuItem.h"
#include "Classes/popups/OptionPopup.h"
#include "MenuFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {

// Runs the popup without the menu: codes collects what it reports, and belowPressed counts touches
// that got through to the button beneath it.
class OptionPopupTest : public MenuFixture {
  protected:
    // A scene with a full-window button underneath, then the popup on top.
    OptionPopup* open() {
        auto scene = Scene::create();
        // Covers the whole 1024 x 614 window from its lower left corner, so a touch the popup lets
        // through is counted wherever it lands.
        auto below = MenuItem::create(Size{1024, 614}, [this](Object*) { ++belowPressed; });
        below->setAnchorPoint({0, 0});
        below->setPosition(0, 0);
        scene->addChild(Menu::create(below));
        auto popup = make<OptionPopup>(CATEGORY_MAIN, [this](int code) { codes.push_back(code); });
        scene->addChild(popup, 180, 100);
        h().run(scene);
        // The scene holds the popup as its child, so the raw pointer is good only while that scene
        // lives and the popup is not closed.
        return popup.get();
    }
    MenuItem* button(OptionPopup* popup, int tag) {
        return dynamic_cast<MenuItem*>(popup->getButtonMenu()->getChildByTag(tag));
    }
    std::string privacyLabel(OptionPopup* popup) {
        // Relies on the label being the last child added to the button; a child added after it
        // would make this return an empty string.
        auto* label = dynamic_cast<Label*>(
            button(popup, OptionPopup::kPrivacyTag)->getChildren().back().get());
        return label ? label->getString() : "";
    }

    std::vector<int> codes;
    int belowPressed = 0;
};

TEST_F(OptionPopupTest, LabelFollowsTheStoredLanguage) {
    const struct {
        int isKorean;
        const char* label;
    } cases[] = {{1, "개인정보방침"}, {0, "Privacy Policy"}, {2, "Privacy Policy"}};
    // Only 1 selects Korean; 0 and the unlisted value 2 both give English. The popup is opened
    // anew each time, after the setting is stored.
    for (const auto& c : cases) {
        settings().setIntegerForKey("is_korean", c.isKorean);
        EXPECT_EQ(privacyLabel(open()), c.label) << c.isKorean;
    }
}

TEST_F(OptionPopupTest, LayoutOfTheMainCategory) {
    OptionPopup* popup = open();
    Sprite* panel = popup->getPanel();
    EXPECT_EQ(panel->getFileName(), "common/img/popup/option/popup_back_4.png");
    EXPECT_EQ(panel->getPosition(), (Vec2{512, 307}));
    Size size = panel->getContentSize();
    // The close button's place is derived from the panel picture, 14 in from its top right corner,
    // so it follows the picture's size.
    EXPECT_EQ(button(popup, OptionPopup::kCloseTag)->getPosition(),
              (Vec2{size.width - 14, size.height - 14}));
    EXPECT_EQ(button(popup, OptionPopup::kPrivacyTag)->getPosition(), (Vec2{351, 99}));
}

TEST_F(OptionPopupTest, PrivacyReportsOneAndStaysOpenUntilClosed) {
    OptionPopup* popup = open();
    tapNode(button(popup, OptionPopup::kPrivacyTag));
    // The second press shows that the first neither closed the panel nor disabled the button.
    tapNode(button(popup, OptionPopup::kPrivacyTag));
    EXPECT_EQ(codes, (std::vector<int>{1, 1}));
    EXPECT_EQ(playCount("sound/ui_base_2.mp3"), 2);
    ASSERT_NE(h().findByTag(100), nullptr);

    tapNode(button(popup, OptionPopup::kCloseTag));
    EXPECT_EQ(h().findAll<OptionPopup>().size(), 0u);
    EXPECT_EQ(codes.size(), 2u);  // closing reports nothing
}

TEST_F(OptionPopupTest, TouchesOutsideItsButtonsReachNothingBeneath) {
    open();
    h().tap({20, 20});
    h().tap({512, 307});  // on the panel, between its buttons
    // Neither the tap beside the panel nor the one on it may reach the button beneath, nor count
    // as a press of the panel's own.
    EXPECT_EQ(belowPressed, 0);
    EXPECT_TRUE(codes.empty());
}

TEST_F(OptionPopupTest, SilentWhenTheSoundIsOff) {
    util().isBackSound = false;
    OptionPopup* popup = open();
    tapNode(button(popup, OptionPopup::kPrivacyTag));
    // The press is still reported; only its click sound is left out.
    EXPECT_EQ(codes.size(), 1u);
    EXPECT_FALSE(playedFile("sound/ui_base_2.mp3"));
}

}  // namespace
