/*
 * Checks the popup for network errors, maintenance and failed requests, both as a tree of nodes
 * and by tapping it in a headless harness. The tests build a popup, usually on a running scene,
 * then look up its dim layer, panel, labels and button, or send taps and watch the callback, the
 * parent link and the recorded sounds. Language is taken from the settings store and the sound
 * switch from Util, so both have to be set before the step that uses them. A popup that closes
 * leaves its scene, and a test that looks at it afterwards must hold its own reference.
 */
#include "Classes/popups/CommonPopup.h"

#include <gtest/gtest.h>

#include "Classes/Util.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemImage.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

class CommonPopupTest : public ::testing::Test {
  protected:
    // Util is a singleton that outlives a test. Dropping it here and in TearDown keeps a switch
    // changed by one test, such as isBackSound, from reaching the next.
    void SetUp() override {
        Util::destroyInstance();
        scene_ = Scene::create();
        harness_.run(scene_);
    }
    void TearDown() override { Util::destroyInstance(); }

    // Opens a popup on the scene as the main menu does.
    CommonPopup* open(E_POPUP kind, CommonPopup::Callback callback = {}) {
        // The local reference ends with this function, and from then on the scene keeps the popup
        // alive. The returned pointer is good only until the popup is removed, so tests that close
        // it store the result in a Ref.
        auto popup = make<CommonPopup>(kind, std::move(callback));
        popup->setAnchorPoint({0, 0});
        popup->setPosition(0, 0);
        scene_->addChild(popup, 100);
        // One frame lets the scene take the new node in before a test sends taps to it.
        harness_.frames(1);
        return popup.get();
    }
    // The bool becomes 1 or 0, as the store expects. Call this before making a popup, whose texts
    // are already there when construction ends.
    void setKorean(bool korean) { harness_.settings().setIntegerForKey("is_korean", korean); }

    static std::vector<std::string> texts(Node* root) {
        std::vector<std::string> out;
        collectTexts(root, out);
        return out;
    }
    // Visits a node before its children, so the texts come out in tree order, and labels nested
    // inside the button are found too.
    static void collectTexts(Node* node, std::vector<std::string>& out) {
        if (auto* label = dynamic_cast<Label*>(node)) out.push_back(label->getString());
        for (const auto& child : node->getChildren())
            collectTexts(child.get(), out);
    }
    // Depth-first search for an exact text, line breaks included; the first match wins, and null
    // means that no label has it.
    static Label* labelWithText(Node* node, const std::string& text) {
        if (auto* label = dynamic_cast<Label*>(node); label && label->getString() == text)
            return label;
        for (const auto& child : node->getChildren())
            if (Label* found = labelWithText(child.get(), text)) return found;
        return nullptr;
    }
    static Node* button(CommonPopup* popup) {
        return popup->getButtonMenu()->getChildByTag(CommonPopup::kButtonTag);
    }
    // The local point is measured from the node's lower left corner, so half the size is its
    // middle whatever the anchor. The result is in the world coordinates that tap() is given.
    Vec2 buttonCentre(CommonPopup* popup) {
        Node* b = button(popup);
        Size size = b->getContentSize();
        return b->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // Counts since the harness was made. Every test has its own harness, so the count starts from
    // zero.
    int uiSounds() {
        int count = 0;
        for (const auto& e : harness_.audio().entries())
            count += e.op == "play" && e.file == "sound/ui_base_2.mp3";
        return count;
    }

    // Declared before scene_, so it is destroyed after it: the scene's reference is released while
    // the engine is still up.
    test::Harness harness_;
    Ref<Scene> scene_;
};

// Walks from the dim layer to the panel (tag 1) and on to the icon, the labels and the button, for
// three kinds in two languages. Height, picture and date line depend on the kind alone; only the
// message and the button text change with the language.
TEST_F(CommonPopupTest, LayoutOfEachKindInBothLanguages) {
    // The date line is the same in both languages, so one constant serves all the rows.
    const char* date = "(점검 일시 : 2021/02/03))";
    struct Case {
        E_POPUP kind;
        bool korean;
        const char* icon;
        float iconY;
        const char* message;
        float messageY;
        bool dateLine;
        const char* buttonText;
    } cases[] = {
        {POPUP_NETWORK_ERROR, false, "common/img/popup/network/icon_wifi.png", 285,
         "Something went wrong.\nPlease try again.", 173, false, "OK"},
        {POPUP_NETWORK_ERROR, true, "common/img/popup/network/icon_wifi.png", 285,
         "네트워크 연결이 불안정해요.\n앱을 재실행해 주세요.", 173, false, "확인"},
        {POPUP_MAINTENANCE, false, "common/img/popup/maintenance/icon_maintenance.png", 291,
         "The app is currently under\nmaintenance.", 187, true, "OK"},
        {POPUP_MAINTENANCE, true, "common/img/popup/maintenance/icon_maintenance.png", 291,
         "서비스 점검 중이에요.", 187, true, "확인"},
        {POPUP_RPC_EXCEPTION, false, "common/img/popup/maintenance/icon_maintenance.png", 291,
         "Something went wrong.\nPlease try again.", 116, false, "OK"},
        {POPUP_RPC_EXCEPTION, true, "common/img/popup/maintenance/icon_maintenance.png", 291,
         "에러가 발생했어요.\n앱을 재실행해 주세요.", 116, false, "확인"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.korean ? " korean" : " english"));
        setKorean(c.korean);
        CommonPopup* popup = open(c.kind);
        LayerColor* dim = popup->getDimLayer();
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->getTag(), 0);
        EXPECT_EQ(dim->getOpacity(), 100);
        EXPECT_EQ(dim->getContentSize(), (Size{1024, 614}));

        auto* panel = dynamic_cast<Sprite*>(dim->getChildByTag(1));
        ASSERT_NE(panel, nullptr);
        EXPECT_NE(panel->getFileName().find("popup_back_3.png"), std::string::npos);
        // A picture that failed to load would have no width, and every centre computed from it
        // below would be meaningless.
        EXPECT_GT(panel->getContentSize().width, 0) << "panel picture missing";
        // Half of the 1024 x 614 dim layer, which puts the panel in its middle.
        EXPECT_EQ(panel->getPosition(), (Vec2{512, 307}));
        // Taken from the loaded picture instead of a fixed number, so the expected positions
        // follow the panel if its picture changes width.
        float centreX = panel->getContentSize().width / 2;

        Sprite* icon = nullptr;
        for (const auto& child : panel->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(child.get()); s && s->getFileName() == c.icon)
                icon = s;
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getPosition(), (Vec2{centreX, c.iconY}));

        Label* message = labelWithText(panel, c.message);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getPosition(), (Vec2{centreX, c.messageY}));
        EXPECT_EQ(message->getTextColor(), (Color4B{73, 42, 21, 255}));
        EXPECT_EQ(message->getFontFile(), "common/font/brumel.ttf");

        Label* dateLabel = labelWithText(panel, date);
        EXPECT_EQ(dateLabel != nullptr, c.dateLine);
        if (dateLabel) {
            EXPECT_EQ(dateLabel->getPosition(), (Vec2{centreX, 150}));
        }

        Node* b = button(popup);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getPosition(), (Vec2{centreX, 73}));
        Label* text = labelWithText(b, c.buttonText);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getTextColor(), (Color4B{255, 255, 255, 255}));
        // Message and button text make two labels, and the maintenance date is the third. The
        // count shows up any extra label that the searches by text would miss.
        EXPECT_EQ(texts(popup).size(), c.dateLine ? 3u : 2u);
        // Clears the scene for the next row. The scene held the popup's reference, so the pointers
        // taken in this round must not be used after this.
        popup->removeFromParentAndCleanup(true);
    }
}

// Equality decides, not a threshold: 1023 gets the same larger fonts as 1280, and only 1024 gets
// the smaller ones.
TEST_F(CommonPopupTest, FontSizesDependOnAWindowExactly1024Wide) {
    const char* date = "(점검 일시 : 2021/02/03))";
    setKorean(false);
    struct Case {
        float width;
        float message, dateLine, button;
    } cases[] = {{1024, 26, 22, 23}, {1280, 36, 32, 32}, {1023, 36, 32, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The popup is never added to a scene, as its labels and font sizes are settled during
        // construction.
        auto popup = make<CommonPopup>(POPUP_MAINTENANCE, nullptr, c.width);
        EXPECT_EQ(popup->isSmallWindow(), c.width == 1024);
        EXPECT_EQ(labelWithText(popup, "The app is currently under\nmaintenance.")->getFontSize(),
                  c.message);
        EXPECT_EQ(labelWithText(popup, date)->getFontSize(), c.dateLine);
        EXPECT_EQ(labelWithText(popup, "OK")->getFontSize(), c.button);
    }
    // Without a width argument the popup has to find the width itself, and in this harness it must
    // come out as small.
    EXPECT_TRUE(make<CommonPopup>(POPUP_NETWORK_ERROR, nullptr)->isSmallWindow());
}

TEST_F(CommonPopupTest, KindOutsideTheRangeBuildsNothing) {
    // Such a popup is still a valid object, but it has no children and its dim layer is null.
    auto popup = make<CommonPopup>(static_cast<E_POPUP>(3), nullptr);
    EXPECT_TRUE(popup->getChildren().empty());
    EXPECT_EQ(popup->getDimLayer(), nullptr);
}

// A tap outside the button lands on the blockers and never reaches what lies below.
TEST_F(CommonPopupTest, TouchesOutsideTheButtonAreBlocked) {
    int below = 0;
    // Covers the whole 1024 x 614 area, so any tap that gets past the popup is counted.
    auto under = MenuItem::create(Size{1024, 614}, [&](Object*) { ++below; });
    under->setAnchorPoint({0, 0});
    under->setPosition(0, 0);
    scene_->addChild(Menu::create(under));
    harness_.frames(1);
    harness_.tap({30, 30});
    ASSERT_EQ(below, 1) << "the scene below must take taps while no popup is open";

    int results = 0;
    CommonPopup* popup = open(POPUP_NETWORK_ERROR, [&](int) { ++results; });
    // Two points near opposite corners, one in the middle of the panel and one under the button.
    // The count below must stay at the 1 left by the trial tap.
    for (Vec2 at : {Vec2{30, 30}, Vec2{512, 307}, Vec2{1000, 600}, Vec2{512, 20}}) {
        harness_.tap(at);
    }
    EXPECT_EQ(below, 1);
    EXPECT_EQ(results, 0);
    EXPECT_EQ(popup->getParent(), scene_.get());
    EXPECT_EQ(uiSounds(), 0);
}

TEST_F(CommonPopupTest, ButtonReportsZeroPlaysTheSoundAndCloses) {
    std::vector<int> results;
    // Keeps the popup alive after it has removed itself, so that its missing parent can be
    // checked.
    Ref<CommonPopup> popup = open(POPUP_MAINTENANCE, [&](int r) { results.push_back(r); });
    harness_.tap(buttonCentre(popup));
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(uiSounds(), 1);
}

TEST_F(CommonPopupTest, ButtonWithoutCallbackOnlyCloses) {
    // SetUp dropped the old Util, so this changes a fresh one, before the tap that would play the
    // sound.
    Util::getInstance()->isBackSound = false;
    Ref<CommonPopup> popup = open(POPUP_NETWORK_ERROR);
    harness_.tap(buttonCentre(popup));
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(uiSounds(), 0);  // sound switched off
}

TEST_F(CommonPopupTest, OnlyTheButtonTagCloses) {
    int results = 0;
    Ref<CommonPopup> popup = open(POPUP_NETWORK_ERROR, [&](int) { ++results; });
    // Calls the handler directly. A null sender must be ignored altogether: no sound, no callback,
    // no closing.
    popup->callbackMenuButtons(nullptr);
    auto other = MenuItem::create();
    // Any tag other than kButtonTag will do. This sender still gets the click sound, which
    // accounts for the single sound counted below.
    other->setTag(7);
    popup->callbackMenuButtons(other);
    EXPECT_EQ(results, 0);
    EXPECT_EQ(popup->getParent(), scene_.get());
    EXPECT_EQ(uiSounds(), 1);  // a non-null sender clicks, whatever its tag
}

}  // namespace
