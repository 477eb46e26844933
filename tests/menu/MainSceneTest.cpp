// The completed menu: the landscape and its characters, the header buttons, launching the
// games and the back key.

#include <cmath>
#include <fstream>

#include "Classes/MenuLandscape.h"
#include "Classes/MyMenuItem.h"
#include "Classes/ScaleMenuItem.h"
#include "Classes/popups/AdAppPopup.h"
#include "Classes/popups/OptionPopup.h"
#include "Classes/popups/ToastBox.h"
#include "MenuFixture.h"
#include "engine/assets/Image.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/runtime/TransitionFade.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

using namespace engine;

namespace {

// The layer each menu button opens.
std::string gameLayer(int index) {
    // Takes a game button's tag, 0 to 7, and does no range check. Index 3 gives "GameHiddenPic",
    // to be compared with the class name that runningLayer() returns.
    static const char* const layers[] = {"GameMusic",         "GameSketchBook", "GameSticker",
                                         "GameHiddenPic",     "GameWrongPic",   "GameJigsawPuzzle",
                                         "GameSlidingPuzzle", "GameSameCard"};
    return layers[index];
}

class MainSceneTest : public MenuFixture {
  protected:
    MenuLandscape* landscape() { return h().first<MenuLandscape>(); }
    SkeletonAnimation& skeleton(int i) { return *menu()->getCharacters().skeletons()[i]; }
    // The world point of a character's bounding-box centre, seen through its landscape copy.
    Vec2 centreOf(int i) {
        Rect box = skeleton(i).getBoundingBox();
        return skeleton(i).getParent()->convertToWorldSpace(
            {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    }
    // The header is drawn over the scrolling landscape and takes a touch first, so a tap meant
    // for a character must not land on one of its buttons. The start-up takes as many frames as
    // its replies need, so the landscape has scrolled a varying distance by the first tap.
    void tapCharacter(int i) {
        Vec2 at = centreOf(i);
        for (const auto& button : menu()->getHeaderMenu()->getChildren()) {
            Rect area{{0, 0}, button->getContentSize()};
            ASSERT_FALSE(area.containsPoint(button->convertToNodeSpace(at)))
                << "character " << i << " is under header button " << button->getTag();
        }
        h().tap(at);
    }
    MenuItem* header(int tag) {
        return dynamic_cast<MenuItem*>(menu()->getHeaderMenu()->getChildByTag(tag));
    }
    MenuItem* gameButton(int index) {
        return dynamic_cast<MenuItem*>(menu()->getGameMenu()->getChildByTag(index));
    }
};

TEST_F(MainSceneTest, LandscapeScrollsOnePictureWidthIn10SecondsWithoutASeam) {
    // Server time is 1000 ms here instead of the default 1e9, at which the promotion popup is due.
    // Tests that tap the bare menu open it this way.
    openReadyMenu({.time = 1000});
    MenuLandscape* land = landscape();
    ASSERT_NE(land, nullptr);
    float width = land->getPictureWidth();
    // Just before the scroll wraps, the first copy has all but left the window and the second must
    // fill it alone, so a width below 1024 would show a gap.
    ASSERT_GE(width, 1024) << "one copy must cover the window";
    EXPECT_EQ(land->getCopy(1)->getPosition().x - land->getCopy(0)->getPosition().x, width);

    float start = land->getPositionX();
    h().step(5);
    // A full width takes 10 s, so 5 s moves half of it to the left. The tolerance of width / 100
    // equals 0.1 s of scrolling.
    EXPECT_NEAR(land->getPositionX() - start, -width / 2, width / 100);
    float lowest = 0;
    // 600 frames are one whole period, so the jump back to the start falls inside the loop
    // whatever position it begins from.
    for (int frame = 0; frame < 10 * 60; ++frame) {
        h().frames(1);
        float x = land->getPositionX();
        lowest = std::min(lowest, x);
        // The window [0, 1024] is always covered by the two copies side by side.
        EXPECT_LE(x, 0);
        // The right end of the second copy is x + 2 * width. With a width of 2048 and x at -2047
        // it lies at 2049, still beyond the window's edge.
        EXPECT_GE(x + 2 * width, 1024);
    }
    // One frame moves about width / 600, so the last frame before the jump must be within 1% of a
    // full width. A landscape that jumped back too early would fail here.
    EXPECT_LT(lowest, -width * 0.99f);
}

TEST_F(MainSceneTest, NineCharactersIdleInTheirPlaces) {
    openReadyMenu({.time = 1000});
    const auto& all = menu()->getCharacters().skeletons();
    ASSERT_EQ(all.size(), 9u);
    // Character 0 hangs on the content layer and not on a landscape copy, so the scroll does not
    // carry it along.
    EXPECT_EQ(all[0]->getParent(), menu()->getContentLayer());
    EXPECT_EQ(all[0]->getPosition(), (Vec2{140, 614 - 177}));
    const Vec2 sides[] = {{185, 490}, {685, 509}, {1188, 507}, {1735, 515}};
    // Characters 1 to 4 stand on copy 0 and 5 to 8 on copy 1, at the same four places: i = 6 gives
    // sides[1], as i = 2 does. The twin of i is therefore i + 4.
    for (int i = 1; i < 9; ++i) {
        EXPECT_EQ(all[i]->getParent(), landscape()->getCopy(i <= 4 ? 0 : 1)) << i;
        EXPECT_EQ(all[i]->getPosition(), sides[(i - 1) % 4]) << i;
        EXPECT_EQ(all[i]->getTag(), MenuCharacters::kIdle);
        // The idle animation runs on track 0. The touch test relies on this to tell idling from
        // reacting.
        ASSERT_NE(all[i]->getCurrent(0), nullptr);
        EXPECT_FALSE(all[i]->isEmpty()) << "skeleton file missing";
    }
}

TEST_F(MainSceneTest, FoldingPutsTheSecondCopyOntoTheFirst) {
    // From 2048 upwards, 2048 is taken off x: 2100 becomes 52 and 2048 becomes 0, while 2047 stays
    // as it is. The last case shows that an already folded point is left alone.
    const struct { float x, folded; } cases[] = {{2100, 52}, {2048, 0}, {2047, 2047}, {52, 52}};
    for (const auto& c : cases)
        EXPECT_EQ(MenuLandscape::fold({c.x, 10}).x, c.folded) << c.x;
}

TEST_F(MainSceneTest, ATouchedCharacterReactsWithItsTwinAndItsVoice) {
    openReadyMenu({.time = 1000});
    tapCharacter(2);
    EXPECT_EQ(skeleton(2).getTag(), MenuCharacters::kBusy);
    EXPECT_EQ(skeleton(6).getTag(), MenuCharacters::kBusy) << "the twin on the other copy";
    ASSERT_NE(skeleton(2).getCurrent(1), nullptr);
    EXPECT_EQ(skeleton(2).getCurrent(0), nullptr);
    EXPECT_EQ(playCount("sound/spine_2.mp3"), 1);

    // Busy: a second touch does nothing and says nothing.
    tapCharacter(2);
    EXPECT_EQ(playCount("sound/spine_2.mp3"), 1);

    // When the one-shot ends both are idle and touchable again.
    h().step(1.2f);
    EXPECT_EQ(skeleton(2).getTag(), MenuCharacters::kIdle);
    EXPECT_EQ(skeleton(6).getTag(), MenuCharacters::kIdle);
    EXPECT_NE(skeleton(2).getCurrent(0), nullptr);
    tapCharacter(2);
    EXPECT_EQ(playCount("sound/spine_2.mp3"), 2);
}

TEST_F(MainSceneTest, ATouchOnTheSecondCopyIsTestedOnTheFirst) {
    openReadyMenu({.time = 1000});
    // Scroll until the second copy's first character is in the window, between the more-app
    // and the settings buttons; counted in frames here, since the start-up took a varying number.
    for (int frame = 0; frame < 10 * 60 && centreOf(5).x > 300; ++frame)
        h().frames(1);
    Vec2 touch = centreOf(5);
    ASSERT_GT(touch.x, 0);
    ASSERT_LT(touch.x, 1024);
    tapCharacter(5);
    // The folded point hits the first copy's character first in list order; its twin follows.
    EXPECT_EQ(skeleton(1).getTag(), MenuCharacters::kBusy);
    EXPECT_EQ(skeleton(5).getTag(), MenuCharacters::kBusy);
    EXPECT_EQ(playCount("sound/spine_1.mp3"), 1);
}

TEST_F(MainSceneTest, TheMainCharacterDoesNotReact) {
    openReadyMenu({.time = 1000});
    // Character 0 sits on the content layer, so its box is used as a window point without the
    // conversion centreOf() makes.
    Rect box = skeleton(0).getBoundingBox();
    h().tap({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    EXPECT_EQ(skeleton(0).getTag(), MenuCharacters::kIdle);
    // The tap must not reach a landscape character behind the main one either, so all four voices
    // are checked.
    for (int n = 1; n <= 4; ++n)
        EXPECT_FALSE(playedFile("sound/spine_" + std::to_string(n) + ".mp3"));
}

TEST_F(MainSceneTest, HeaderPicturesAreScaledToAbout105To112Wide) {
    // Widths up to 112 are brought to 112 and greater ones to 105: 44 is enlarged about 2.55
    // times, 113 shrinks to about 0.93. A width of 0 gives 1, which avoids dividing by zero.
    const struct {
        float width, scale;
    } cases[] = {{44, 112.0f / 44}, {112, 1}, {113, 105.0f / 113}, {200, 105.0f / 200}, {0, 1}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MainScene::headerScale(c.width), c.scale) << c.width;

    openReadyMenu({.time = 1000});
    // The two server pictures are scaled by their own widths: the fixture serves a 44 wide icon
    // and a 200 wide YouTube picture, whose scale of 0.525 draws it 105 wide.
    EXPECT_FLOAT_EQ(header(MainScene::kMoreAppTag)->getScale(), 112.0f / 44);  // 44 wide icon
    EXPECT_FLOAT_EQ(header(MainScene::kYoutubeTag)->getScale(), 105.0f / 200);
    EXPECT_FLOAT_EQ(header(MainScene::kSettingsTag)->getScale(), 1);
    EXPECT_EQ(header(MainScene::kMoreAppTag)->getPosition(), (Vec2{102, 595}));
    EXPECT_EQ(header(MainScene::kYoutubeTag)->getPosition(), (Vec2{216, 595}));
    EXPECT_EQ(header(MainScene::kSettingsTag)->getPosition(), (Vec2{967, 605}));
    // Anchored at the middle of its top edge, so the y of 605 is where the picture's top lies, not
    // its centre.
    EXPECT_EQ(header(MainScene::kSettingsTag)->getAnchorPoint(), (Vec2{0.5f, 1}));
}

TEST_F(MainSceneTest, HeaderButtonsActOnTheirTag) {
    openReadyMenu({.time = 1000});
    tapNode(header(MainScene::kMoreAppTag));
    EXPECT_EQ(host_->stores, std::vector<std::string>{"com.promo.more"});
    // The click report goes to the test server as a real request, so frames must be stepped until
    // it has arrived.
    EXPECT_TRUE(stepUntil([&] { return requests("/rpc/mobile/advertise/click") == 1; }));

    // The YouTube picture is drawn at about half its size: only the drawn part is a button.
    h().tap({300, 580});
    // The tap at x = 300 is 84 away from the button's x of 216: within half of the full 200 width,
    // but outside half of the drawn 105.
    EXPECT_TRUE(host_->youtube.empty());
    tapNode(header(MainScene::kYoutubeTag));
    EXPECT_EQ(host_->youtube, std::vector<std::string>{"https://video.example/kids"});

    tapNode(header(MainScene::kSettingsTag));
    auto* options = dynamic_cast<OptionPopup*>(menu()->getChildByTag(MainScene::kOptionTag));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->getLocalZOrder(), 180);
    tapNode(options->getButtonMenu()->getChildByTag(OptionPopup::kPrivacyTag));
    EXPECT_EQ(host_->webViews, std::vector<std::string>{AppConfig::current().privacyUrlEnglish});
    // The 1 is the code the settings panel reports for its privacy button, here seen arriving in
    // the log.
    EXPECT_TRUE(h().logContains(", Button Index : 1"));
    // The four clicks are more apps, YouTube, settings and privacy. The tap beside the YouTube
    // picture adds none.
    EXPECT_EQ(playCount("sound/ui_base_2.mp3"), 4);
}

TEST_F(MainSceneTest, EachGameButtonLaunchesItsGameAfterTheTitle) {
    const struct {
        Vec2 position;
        const char* frame;
    } buttons[] = {{{122, 228}, "lumbra_g_1.png"},   {{316, 228}, "lumbra_g_2.png"},
                   {{511, 228}, "lumbra_g_3-1.png"}, {{707, 228}, "lumbra_g_4-1.png"},
                   {{902, 228}, "lumbra_g_5-1.png"}, {{122, 102}, "lumbra_g_6-1.png"},
                   {{316, 102}, "lumbra_g_7-1.png"}, {{511, 102}, "lumbra_g_8-1.png"}};
    for (int index = 0; index < 8; ++index) {
        SCOPED_TRACE(index);
        // Each round needs a new menu, because a launch disables the old one's buttons and then
        // leaves its scene.
        openReadyMenu({.time = 1000});
        auto* button = dynamic_cast<MyMenuItem*>(gameButton(index));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getPosition(), buttons[index].position);
        auto* picture = dynamic_cast<Sprite*>(button->getNormalImage());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getFrameName(), buttons[index].frame);
        EXPECT_GT(button->getContentSize().width, 0) << "frame missing from data_main";
        // Clearing the log keeps start-up lines and earlier rounds out of the launch count below.
        h().clearLog();
        tapNode(button);
        tapNode(button);  // a quick second press launches nothing more
        EXPECT_EQ(util().gameIndex, index);
        // The first press shuts off the layer's touches and both menus at once, so nothing else
        // can be started while the title is being spoken.
        EXPECT_FALSE(menu()->isTouchEnabled());
        EXPECT_FALSE(menu()->getGameMenu()->isEnabled());
        EXPECT_FALSE(menu()->getHeaderMenu()->isEnabled());
        std::string title = "game3_" + std::to_string(index) + "_en/title.mp3";
        // Needs no reset between rounds, since the index is part of the file name.
        EXPECT_EQ(playCount(title), 1);
        int launches = 0;
        for (const auto& line : h().logLines())
            launches += line == "thema --- x";
        EXPECT_EQ(launches, 1);

        // 0.9 s is just short of the 1 s wait, and the further 0.15 s brings it to 1.05 s, when
        // the fade must have begun.
        h().step(0.9f);
        EXPECT_EQ(runningLayer(), "MainScene") << "1 s of title first";
        h().step(0.15f);
        auto* fade = dynamic_cast<TransitionFade*>(h().director().getRunningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 3);
        // During the fade runningLayer() looks at the incoming scene. After another 3.1 s the 3 s
        // fade is over and the same layer must be running by itself.
        EXPECT_EQ(runningLayer(), gameLayer(index));
        h().step(3.1f);
        EXPECT_EQ(runningLayer(), gameLayer(index));
    }
    // Valid indexes are 0 to 7; one past either end gives null instead of a scene.
    EXPECT_EQ(MainScene::createGameScene(8), nullptr);
    EXPECT_EQ(MainScene::createGameScene(-1), nullptr);
}

TEST_F(MainSceneTest, WithTheSoundOffOnlyTheMusicStarts) {
    util().isBackSound = false;
    openReadyMenu({.time = 1000});
    // Character 2: character 1 stands at the edge of the more-app button and passes under it
    // after about eight frames of scrolling, fewer than a slow start-up can take.
    tapCharacter(2);
    tapNode(header(MainScene::kYoutubeTag));
    tapNode(gameButton(3));
    EXPECT_EQ(skeleton(2).getTag(), MenuCharacters::kBusy);
    for (const auto& entry : h().audio().entries())
        EXPECT_FALSE(entry.op == "play" && entry.facility == "engine") << entry.file;
    EXPECT_FALSE(audioCalls("music", "play").empty());
    EXPECT_EQ(audioCalls("music", "play")[0].file, "back.mp3");
    EXPECT_TRUE(audioCalls("music", "play")[0].loop);
    EXPECT_EQ(h().audio().musicVolume(), 0.0f) << "started silently, as the switch says";
}

TEST_F(MainSceneTest, BackKeyClosesThePopupsInOrderThenAsksToQuit) {
    openReadyMenu();  // the promotion popup is due
    h().step(0.6f);
    // The callback is called directly because the promotion lies over the button and would take a
    // tap.
    menu()->callbackHeaderButtons(header(MainScene::kSettingsTag));  // under the promotion
    // Open all four at once, in the reverse of the closing order.
    menu()->make_finish_popup();
    // Added by hand, since the start-up flow treats an update notice as an ending of its own.
    auto update = ToastBox::create(ToastBox::ButtonCallback{}, "update", "Ok", "", true);
    menu()->addChild(update, 180, MainScene::kUpdateTag);
    ASSERT_NE(menu()->getChildByTag(MainScene::kPromotionTag), nullptr);
    ASSERT_NE(menu()->getChildByTag(MainScene::kOptionTag), nullptr);

    // Each key press may close one popup only. Had a press closed two, the check at the top of the
    // next round would find the next one missing.
    for (int tag : {MainScene::kPromotionTag, MainScene::kOptionTag, MainScene::kUpdateTag,
                    MainScene::kQuitTag}) {
        ASSERT_NE(menu()->getChildByTag(tag), nullptr) << tag;
        h().backKey();
        EXPECT_EQ(menu()->getChildByTag(tag), nullptr) << tag;
    }
    h().backKey();
    auto* quit = dynamic_cast<ToastBox*>(menu()->getChildByTag(MainScene::kQuitTag));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->getName(), "toast");
}

TEST_F(MainSceneTest, QuitQuestionEndsTheAppOnlyOnYes) {
    openReadyMenu({.time = 1000});
    h().backKey();
    auto* quit = dynamic_cast<ToastBox*>(menu()->getChildByTag(MainScene::kQuitTag));
    ASSERT_NE(quit, nullptr);
    tapNode(quit->getButton(0));  // "No"
    EXPECT_EQ(menu()->getChildByTag(MainScene::kQuitTag), nullptr);
    EXPECT_FALSE(Application::exitCode().has_value());

    h().backKey();
    // Looked up again because the earlier pointer belongs to the box that "No" removed.
    quit = dynamic_cast<ToastBox*>(menu()->getChildByTag(MainScene::kQuitTag));
    ASSERT_NE(quit, nullptr);
    tapNode(quit->getButton(1));  // "Yes"
    // The exit code is an optional that stays empty until the app is ended, so comparing it with 0
    // also proves that it was set.
    EXPECT_EQ(Application::exitCode(), 0);
}

// Each blocking notice ends the app on its own button; the quit question must open above it
// and answer touches there, or the back key seems dead.
TEST_F(MainSceneTest, BackKeyOpensAnAnswerableQuitQuestionAboveEveryNotice) {
    struct Case {
        const char* name;
        bool online;
        ServerReply reply;
    };
    const Case cases[] = {
        {"network error", false, {}},
        {"maintenance", true, {.active = 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the menu opens, because the start-up flow asks the host for the connection
        // and ends at the network notice when there is none.
        host_->wifi = host_->network = c.online;
        // openReadyMenu() would fail here: with a blocking notice the flow ends without a game
        // menu.
        openMenu(c.reply);
        Node* notice =
            c.online ? maintenance() : menu()->getChildByTag(MainScene::kNetworkErrorTag);
        ASSERT_NE(notice, nullptr);
        h().backKey();
        auto* quit = dynamic_cast<ToastBox*>(menu()->getChildByTag(MainScene::kQuitTag));
        ASSERT_NE(quit, nullptr);
        EXPECT_GT(quit->getLocalZOrder(), notice->getLocalZOrder());
        h().step(0.5f);               // the box's opening animation
        tapNode(quit->getButton(0));  // "No" reaches the box, not the notice below
        EXPECT_EQ(menu()->getChildByTag(MainScene::kQuitTag), nullptr);
        EXPECT_FALSE(Application::exitCode().has_value()) << "the notice's button was pressed";
    }
}

}  // namespace

namespace {

// Mean absolute difference of two pixel columns, over the colour channels.
double columnDifference(const Image& image, int a, int b) {
    double sum = 0;
    for (int y = 0; y < image.height; ++y)
        for (int c = 0; c < 3; ++c)
            sum += std::abs(image.pixel(a, y)[c] - image.pixel(b, y)[c]);
    // Dividing by rows times three channels gives a mean per channel value: two rows differing by
    // 6 in each channel sum to 36, and 36 / 6 is 6. The image must have at least one row.
    return sum / (image.height * 3.0);
}

TEST(MenuLandscapePicture, ItsRightEdgeJoinsItsLeftEdge) {
    // Reads the picture straight from the content folder, without a menu or a harness instance.
    std::ifstream in(test::Harness::defaultContentDir() + "/lumbra_back.jpg", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Image picture = Image::decode(bytes, "lumbra_back.jpg");
    ASSERT_FALSE(picture.empty());
    ASSERT_EQ(picture.height, 614);
    // Where the second copy meets the first, the step must be no larger than the largest
    // step between neighbouring columns inside the picture: the join does not stand out.
    double seam = columnDifference(picture, picture.width - 1, 0);
    double largestInside = 0;
    // Stops at the pair (width - 2, width - 1), so the seam itself is not part of the maximum it
    // is compared with.
    for (int x = 0; x + 1 < picture.width; ++x)
        largestInside = std::max(largestInside, columnDifference(picture, x, x + 1));
    EXPECT_LE(seam, largestInside) << "seam " << seam << ", inside " << largestInside;
}

}  // namespace
