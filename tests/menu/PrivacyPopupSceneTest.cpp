// The consent scene: the check boxes and the Accept button, the policy pages, and accepting,
// which stores the consent at once and opens the menu after the fade.

#include "Classes/MenuLandscape.h"
#include "Classes/popups/PrivacyPopupScene.h"
#include "MenuFixture.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

using namespace engine;

namespace {

// Works the consent scene by tapping its rows and buttons, and checks the check marks, the Accept
// button, the pages opened and the stored consent. Accept is the turning point: it writes the
// consent and starts a fade of about a second and a half, during which the scene is still the
// running one but takes no more input, and then the menu follows. Several tests step the clock to
// a point inside that fade or just past it, so their times depend on its length. The fixture
// leaves the parental gate off, so the policy pages open on the tap itself.
class PrivacyPopupSceneTest : public MenuFixture {
  protected:
    // Builds a new scene on each call, which is how a changed language takes effect. Pointers to
    // the scene opened before must not be used afterwards.
    PrivacyPopupScene* open() {
        h().run(PrivacyPopupScene::createScene());
        return h().first<PrivacyPopupScene>();
    }
    // The buttons are not direct children of the panel but sit in a Menu inside it, so that is
    // found first. Null if there is no Menu or it has no such tag.
    Node* item(PrivacyPopupScene* scene, int tag) {
        for (const auto& child : scene->getPanel()->getChildren())
            if (auto* menu = dynamic_cast<Menu*>(child.get())) return menu->getChildByTag(tag);
        return nullptr;
    }
    void tapItem(PrivacyPopupScene* scene, int tag) { tapNode(item(scene, tag)); }
    // The picture's file name tells which look the button has; the result is empty if its image is
    // not a sprite.
    std::string acceptPicture(PrivacyPopupScene* scene) {
        auto* normal = dynamic_cast<Sprite*>(scene->getAcceptButton()->getNormalImage());
        return normal ? normal->getFileName() : "";
    }
    // The marks hang on the panel itself, so they are looked up there and not through item.
    bool markShown(PrivacyPopupScene* scene, int tag) {
        return scene->getPanel()->getChildByTag(tag)->isVisible();
    }
};

TEST_F(PrivacyPopupSceneTest, AcceptIsEnabledExactlyWhileBothRowsAreChecked) {
    PrivacyPopupScene* scene = open();
    const std::string off = "common/img/popup/privacy/button_off.png";
    const std::string on = "common/img/popup/privacy/button_on.png";
    EXPECT_FALSE(scene->getAcceptButton()->isEnabled());
    EXPECT_EQ(acceptPicture(scene), off);

    // Taps and the state after each: terms alone is not enough, privacy completes the pair,
    // unticking terms disables Accept again although privacy stays ticked, and ticking it once
    // more enables it.
    const struct {
        int tap;
        bool terms, privacy, enabled;
        std::string picture;
    } steps[] = {
        {PrivacyPopupScene::kTermsAreaTag, true, false, false, off},
        {PrivacyPopupScene::kPrivacyAreaTag, true, true, true, on},
        {PrivacyPopupScene::kTermsAreaTag, false, true, false, off},
        {PrivacyPopupScene::kTermsAreaTag, true, true, true, on},
    };
    for (const auto& s : steps) {
        tapItem(scene, s.tap);
        // The row's state and the visible mark are checked separately, so they cannot drift apart
        // unnoticed.
        EXPECT_EQ(scene->isChecked(PrivacyPopupScene::kTermsFrameTag), s.terms);
        EXPECT_EQ(markShown(scene, PrivacyPopupScene::kTermsCheckTag), s.terms);
        EXPECT_EQ(scene->isChecked(PrivacyPopupScene::kPrivacyFrameTag), s.privacy);
        EXPECT_EQ(markShown(scene, PrivacyPopupScene::kPrivacyCheckTag), s.privacy);
        EXPECT_EQ(scene->getAcceptButton()->isEnabled(), s.enabled);
        EXPECT_EQ(acceptPicture(scene), s.picture);
    }
    // One click sound for each of the four taps, unticking included.
    EXPECT_EQ(playCount("sound/ui_base_2.mp3"), 4);
}

TEST_F(PrivacyPopupSceneTest, AcceptDoesNothingWhileDisabled) {
    PrivacyPopupScene* scene = open();
    tapItem(scene, PrivacyPopupScene::kTermsAreaTag);
    tapItem(scene, PrivacyPopupScene::kAcceptTag);
    // Two seconds are longer than the fade, so an acceptance started by mistake would have reached
    // the menu by now.
    h().step(2);
    EXPECT_EQ(runningLayer(), "PrivacyPopupScene");
    EXPECT_FALSE(settings().getBoolForKey("isCheckPrivacy", false));
}

TEST_F(PrivacyPopupSceneTest, ViewOpensThePageOfTheRowInTheStoredLanguage) {
    const AppConfig& config = AppConfig::current();
    const struct {
        int isKorean, tag;
        std::string page;
    } cases[] = {
        {0, PrivacyPopupScene::kTermsViewTag, config.termsUrlEnglish},
        {0, PrivacyPopupScene::kPrivacyViewTag, config.privacyUrlEnglish},
        {1, PrivacyPopupScene::kTermsViewTag, config.termsUrlKorean},
        {1, PrivacyPopupScene::kPrivacyViewTag, config.privacyUrlKorean},
    };
    for (const auto& c : cases) {
        // Set before open, so the scene is built with this language already stored.
        settings().setIntegerForKey("is_korean", c.isKorean);
        host_->webViews.clear();
        PrivacyPopupScene* scene = open();
        tapItem(scene, c.tag);
        EXPECT_EQ(host_->webViews, std::vector<std::string>{c.page}) << c.isKorean << c.tag;
        // The View button belongs to a row, but looking at a page must not count as agreeing to
        // it.
        EXPECT_FALSE(scene->isChecked(PrivacyPopupScene::kTermsFrameTag));
        EXPECT_FALSE(scene->isChecked(PrivacyPopupScene::kPrivacyFrameTag));
        EXPECT_EQ(runningLayer(), "PrivacyPopupScene");
    }
}

TEST_F(PrivacyPopupSceneTest, TextsAndPicturesFollowTheStoredLanguage) {
    settings().setIntegerForKey("is_korean", 1);
    PrivacyPopupScene* scene = open();
    EXPECT_EQ(dynamic_cast<Sprite*>(scene->getPanel())->getFileName(),
              "common/img/popup/privacy/popup.png");
    // The picture is checked on a second scene, opened after the switch; the first one is not
    // expected to change.
    settings().setIntegerForKey("is_korean", 0);
    scene = open();
    EXPECT_EQ(dynamic_cast<Sprite*>(scene->getPanel())->getFileName(),
              "common/img/popup/privacy/popup_en.png");
}

TEST_F(PrivacyPopupSceneTest, ConsentIsOnDiskBeforeTheFadeEnds) {
    PrivacyPopupScene* scene = open();
    tapItem(scene, PrivacyPopupScene::kTermsAreaTag);
    tapItem(scene, PrivacyPopupScene::kPrivacyAreaTag);
    tapItem(scene, PrivacyPopupScene::kAcceptTag);
    // Accept is disabled by its own tap, so a second tap cannot accept again.
    EXPECT_FALSE(scene->getAcceptButton()->isEnabled());
    h().step(0.5f);
    EXPECT_EQ(runningLayer(), "PrivacyPopupScene");
    // The process ending now loses what was not flushed: the stored file must say yes.
    SettingsStore::destroyInstance();
    // The new store knows nothing until it is given the harness's file, so a yes can only come
    // from the disk. The default of false makes a missing entry fail the test.
    SettingsStore::getInstance()->setFilePath(h().writableDir() + "settings.json");
    EXPECT_TRUE(SettingsStore::getInstance()->getBoolForKey("isCheckPrivacy", false));
}

TEST_F(PrivacyPopupSceneTest, OnceAcceptedTheRowsTakeNoMoreTouches) {
    int consentWrites = 0;
    settings().setObserver([&](const std::string& key, const std::string&) {
        // Adds 1 for a write of the consent key and 0 for any other, whatever value is written.
        consentWrites += key == "isCheckPrivacy";
    });
    PrivacyPopupScene* scene = open();
    tapItem(scene, PrivacyPopupScene::kTermsAreaTag);
    tapItem(scene, PrivacyPopupScene::kPrivacyAreaTag);
    tapItem(scene, PrivacyPopupScene::kAcceptTag);
    // Well inside the fade, while the rows are still on the screen and can be tapped.
    h().step(0.3f);
    // Unticking and ticking again would enable Accept for a second consent and scene change.
    tapItem(scene, PrivacyPopupScene::kTermsAreaTag);
    EXPECT_TRUE(markShown(scene, PrivacyPopupScene::kTermsFrameTag));
    tapItem(scene, PrivacyPopupScene::kTermsAreaTag);
    tapItem(scene, PrivacyPopupScene::kAcceptTag);
    EXPECT_EQ(consentWrites, 1);
    // The observer holds a reference to the local counter, so it is removed before the counter
    // goes out of scope.
    settings().setObserver(nullptr);
}

TEST_F(PrivacyPopupSceneTest, FirstStartGoesThroughConsentToTheMenu) {
    // Set before the start, because the menu asks the server for it as soon as it opens.
    server_.setInitReply(replyJson({}));
    h().run(LogoScene::createScene());
    // Long enough for the logo to finish and hand over to the next scene.
    h().step(2.6f);
    ASSERT_EQ(runningLayer(), "PrivacyPopupScene");
    PrivacyPopupScene* scene = h().first<PrivacyPopupScene>();
    tapItem(scene, PrivacyPopupScene::kTermsAreaTag);
    tapItem(scene, PrivacyPopupScene::kPrivacyAreaTag);
    tapItem(scene, PrivacyPopupScene::kAcceptTag);
    // The change is pinned between two moments: at 1.4 s the consent is still running, at 1.4 +
    // 0.2 = 1.6 s the menu is.
    h().step(1.4f);
    EXPECT_EQ(runningLayer(), "PrivacyPopupScene");
    h().step(0.2f);
    EXPECT_EQ(runningLayer(), "MainScene");
    ASSERT_TRUE(stepUntil([&] { return flowEnded(); }));
    EXPECT_NE(menu()->getGameMenu(), nullptr);

    // The next start skips the consent.
    h().run(LogoScene::createScene());
    h().step(2.6f);
    EXPECT_EQ(runningLayer(), "MainScene");
}

// The menu's pictures are asked for when the fade begins and are the ones the menu then shows;
// the consent's own pictures go with it.
TEST_F(PrivacyPopupSceneTest, TheMenuShowsThePicturesAskedForDuringTheFade) {
    server_.setInitReply(replyJson({}));
    PrivacyPopupScene* scene = open();
    tapItem(scene, PrivacyPopupScene::kTermsAreaTag);
    tapItem(scene, PrivacyPopupScene::kPrivacyAreaTag);
    tapItem(scene, PrivacyPopupScene::kAcceptTag);
    auto* cache = TextureCache::getInstance();
    // The Ref keeps the texture alive across the scene change, so the comparison below cannot
    // match a different texture that was given the same address.
    Ref<Texture2D> background(cache->getTextureForKey(util().gameInfo.menuBackground));
    ASSERT_NE(background, nullptr) << "asked for as the fade begins";
    h().step(1.6f);
    ASSERT_EQ(runningLayer(), "MainScene");
    auto* landscape =
        dynamic_cast<MenuLandscape*>(menu()->getContentLayer()->getChildren().front().get());
    ASSERT_NE(landscape, nullptr);
    // The same object, not just the same file: the menu uses the texture loaded during the fade
    // and does not load it again.
    EXPECT_EQ(landscape->getCopy(0)->getTexture(), background.get());
    // The English panel is the one to look for, since the fixture stores English; null means the
    // cache no longer holds it.
    EXPECT_EQ(cache->getTextureForKey("common/img/popup/privacy/popup_en.png"), nullptr);
}

}  // namespace
