// The promotion popup: which record it shows and how it advances the schedule, its layout and
// text scaling, the store button and the impression and click reports.

#include <filesystem>
#include <fstream>

#include "Classes/popups/AdAppPopup.h"
#include "MenuFixture.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {

// Opens the promotion popup over an empty scene and checks its content, saved settings, sounds and
// web requests. Setup provides two promotion records with their picture files, and the stored
// index decides which record a popup shows. Opening a popup moves that index on, so a test that
// opens several gets the records in turn unless it sets the index itself. Requests go to a local
// test server, so a test has to step the game until they arrive.
class AdAppPopupTest : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        h().run(Scene::create());
        for (int i = 0; i < 2; ++i) {
            PopupInfo info;
            info.package = "com.promo." + std::to_string(i);
            info.imgText = "Promotion " + std::to_string(i);
            info.imgUrl = "http://127.0.0.1/images/";
            info.img = "popup_" + std::to_string(i) + ".png";
            util().popupInfos.push_back(info);
            std::filesystem::create_directories(h().writableDir() + "promotions");
            // The popup takes its picture from the writable folder, so a bundled image is copied
            // there under each record's name. The temporary stream closes at the end of the
            // statement, which writes the file out before any popup opens.
            std::ofstream(h().writableDir() + "promotions/" + info.img, std::ios::binary)
                << contentBytes("common/img/popup/option/popup_back_4.png");
        }
        util().serverTime = 5000;
        util().popupSettingTime = 1201;
    }
    // The returned reference keeps the popup alive after it leaves the scene, so tests can still
    // ask a closed popup for its parent.
    Ref<AdAppPopup> open() {
        auto popup = make<AdAppPopup>();
        h().director().getRunningScene()->addChild(popup, 180, 103);
        h().frames(1);
        return popup;
    }
    MenuItem* button(AdAppPopup& popup, int tag) {
        // Finds the button by tag. A wrong tag or type is recorded as a failure and gives null.
        auto* item = dynamic_cast<MenuItem*>(popup.getButtonMenu()->getChildByTag(tag));
        EXPECT_NE(item, nullptr) << tag;
        return item;
    }
    std::vector<ClientTestServer::Received> reports(const std::string& action) {
        std::vector<ClientTestServer::Received> found;
        // Copies the requests whose path matches the action exactly, in the order the server lists
        // them.
        for (const auto& r : server_.received())
            if (r.path == "/rpc/mobile/advertise/" + action) found.push_back(r);
        return found;
    }
};

TEST_F(AdAppPopupTest, ShowsTheStoredIndexAndAdvancesTheSchedule) {
    const struct {
        int storedIndex;  // -2: absent
        const char* shownPackage;
        int nextIndex;
    } cases[] = {{-2, "com.promo.0", 1},
                 {-1, "com.promo.0", 1},
                 {0, "com.promo.0", 1},
                 {1, "com.promo.1", 0}};
    for (const auto& c : cases) {
        // The previous round's popup saved its own next index, so the value is removed to make the
        // absent case truly absent.
        settings().deleteValueForKey("popup_index");
        if (c.storedIndex > -2) settings().setIntegerForKey("popup_index", c.storedIndex);
        auto popup = open();
        ASSERT_TRUE(popup->hasRecord());
        EXPECT_EQ(popup->getPackage(), c.shownPackage) << c.storedIndex;
        // The next index wraps at the number of records: after 0 comes 1, and after 1 comes 0. The
        // default of -9 cannot pass for a saved value.
        EXPECT_EQ(settings().getIntegerForKey("popup_index", -9), c.nextIndex) << c.storedIndex;
        EXPECT_EQ(settings().getFloatForKey("interval_popup_time", -9), 5000);
        EXPECT_EQ(settings().getFloatForKey("popup_setting_time", -9), 1201);
        popup->removeFromParent();
    }
}

TEST_F(AdAppPopupTest, NoRecordAtTheIndexBuildsNothingAndKeepsTheSchedule) {
    // Index 2 is the first one past the two records and 7 is far beyond; both must leave the saved
    // index and time as they were.
    for (int stored : {2, 7}) {
        settings().setIntegerForKey("popup_index", stored);
        settings().setFloatForKey("interval_popup_time", 10);
        auto popup = make<AdAppPopup>();
        EXPECT_FALSE(popup->hasRecord());
        EXPECT_EQ(popup->getChildrenCount(), 0u);
        EXPECT_EQ(settings().getIntegerForKey("popup_index"), stored);
        EXPECT_EQ(settings().getFloatForKey("interval_popup_time"), 10);
        EXPECT_TRUE(h().logContains("AdAppPopup: no popup record at index " +
                                    std::to_string(stored) + " of 2"));
    }
    // With no records at all even index 0 is out of range.
    util().popupInfos.clear();
    settings().setIntegerForKey("popup_index", 0);
    EXPECT_FALSE(make<AdAppPopup>()->hasRecord());
}

TEST_F(AdAppPopupTest, LayoutOnThePicture) {
    auto popup = open();
    Sprite* picture = popup->getPicture();
    EXPECT_EQ(picture->getFileName(), h().writableDir() + "promotions/popup_0.png");
    EXPECT_EQ(picture->getPosition(), (Vec2{512, 307}));
    Size size = picture->getContentSize();
    // The positions below derive from the picture's size, so an empty picture has to stop the test
    // here.
    ASSERT_GT(size.width, 0);
    EXPECT_EQ(button(*popup, AdAppPopup::kCloseTag)->getPosition(),
              (Vec2{size.width - 20, size.height - 20}));
    EXPECT_EQ(button(*popup, AdAppPopup::kStoreTag)->getPosition(), (Vec2{size.width / 2, -5}));
    EXPECT_EQ(popup->getTextLabel()->getString(), "Promotion 0");
    EXPECT_EQ(popup->getTextLabel()->getPosition(), (Vec2{size.width / 2, 396}));
}

TEST_F(AdAppPopupTest, ALongTextIsScaledToExactly664Wide) {
    util().popupInfos[0].imgText = std::string(60, 'W');
    auto wide = open();
    Label* label = wide->getTextLabel();
    ASSERT_GT(label->getContentSize().width, 664);
    // The width on screen is the content width times the scale; a text 1328 wide, for example,
    // needs a scale of 0.5.
    EXPECT_FLOAT_EQ(label->getContentSize().width * label->getScaleX(), 664);

    // The first popup moved the index on to 1, so the second one reads this record.
    util().popupInfos[1].imgText = "Short";
    auto narrow = open();
    EXPECT_LT(narrow->getTextLabel()->getContentSize().width, 664);
    // A text that already fits keeps its size and is not stretched to the limit.
    EXPECT_EQ(narrow->getTextLabel()->getScale(), 1);
}

TEST_F(AdAppPopupTest, StoreButtonTextFollowsTheLanguage) {
    const struct {
        int isKorean;
        const char* text;
    } cases[] = {{0, "Go to Store"}, {1, "앱스토어 가기"}};
    for (const auto& c : cases) {
        settings().setIntegerForKey("is_korean", c.isKorean);
        auto popup = open();
        // The text is the last child of the button, so a child added after it would break this
        // lookup.
        auto* label =
            dynamic_cast<Label*>(button(*popup, AdAppPopup::kStoreTag)->getChildren().back().get());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);
    }
}

TEST_F(AdAppPopupTest, ReportsTheImpressionAndEachStorePress) {
    auto popup = open();
    tapNode(button(*popup, AdAppPopup::kStoreTag));
    tapNode(button(*popup, AdAppPopup::kStoreTag));
    EXPECT_EQ(host_->stores, (std::vector<std::string>{"com.promo.0", "com.promo.0"}));
    EXPECT_TRUE(popup->getParent()) << "the store button leaves the popup open";
    // The reports arrive over a connection, so frames are run until both clicks are in.
    ASSERT_TRUE(stepUntil([&] { return reports("click").size() == 2; }));
    // Two presses on the store button still leave a single impression.
    ASSERT_EQ(reports("show").size(), 1u);
    EXPECT_EQ(reports("show")[0].body,
              "banner=0&country=english&home=0&list=0&package=com.funplay.pack&popup=1&"
              "popup_package=com.promo.0&os=android&language=english");
    EXPECT_EQ(reports("click")[1].body,
              "banner=0&click_package=com.promo.0&country=english&home=0&list=0&"
              "package=com.funplay.pack&popup=1&os=android&language=english");

    tapNode(button(*popup, AdAppPopup::kCloseTag));
    EXPECT_FALSE(popup->getParent());
    // Two store presses and the close press make three sounds.
    EXPECT_EQ(playCount("sound/ui_base_2.mp3"), 3);
}

}  // namespace

namespace {

TEST_F(AdAppPopupTest, NoTouchReachesTheMenuBeneath) {
    int pressed = 0, touched = 0;
    // The item covers the whole design area from its corner, so a touch that gets through anywhere
    // would press it.
    auto below = MenuItem::create(Director::kDesignSize, [&](Object*) { ++pressed; });
    below->setAnchorPoint({0, 0});
    auto menu = Menu::create(below);
    menu->setPosition(0, 0);
    h().director().getRunningScene()->addChild(menu);
    auto characters = EventListenerTouchOneByOne::create();  // as the menu's own listener
    // The comma counts the touch and then returns false, so this listener notes what reaches it
    // without claiming it.
    characters->onTouchBegan = [&](Touch*, Event*) { return ++touched, false; };
    h().director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(characters,
                                                                                menu.get());
    auto popup = open();
    Node* picture = popup->getChildByTag(0)->getChildByTag(1);  // on the dim layer
    ASSERT_NE(picture, nullptr);
    // Two points near opposite corners of the dim layer and one just inside the picture's corner,
    // away from the buttons, try both surfaces that have to stop touches.
    for (Vec2 at : {Vec2{5, 5}, Vec2{1019, 609}, picture->convertToWorldSpace({10, 10})}) {
        h().tap(at);
        h().drag(at, at + Vec2{0, -50}, 0.1f);
    }
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(touched, 0);
    // Touching beside the buttons must not close the popup either.
    EXPECT_TRUE(popup->getParent());
}

}  // namespace
