// The picture buttons and the sparkle effect.

#include "Classes/BlingBling.h"
#include "Classes/MyMenuItem.h"
#include "Classes/ScaleMenuItem.h"
#include "ClassesFixture.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/ui/Menu.h"

using namespace engine;

class WidgetsTest : public ClassesFixture {
  protected:
    WidgetsTest() {
        h.run(Scene::create());
        // The atlas is loaded in the constructor, after the scene is running, so its frames are
        // registered before a test body creates a button or a BlingBling node.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("data_game.plist",
                                                                 "data_game.png");
    }
    void show(Ref<Node> node) { h.director().getRunningScene()->addChild(node); }
    // Counts the stars attached as children. getBlingSprites() is a separate list that keeps its
    // sprites after they leave the tree, so the two numbers can differ.
    size_t starsShown(BlingBling* node) { return node->getChildrenCount(); }
};

TEST_F(WidgetsTest, PictureButtonsShowTheirPicture10PercentLargerWhilePressed) {
    int fired = 0;
    auto callback = [&](Object*) { ++fired; };
    Ref<MenuItemImage> items[] = {MyMenuItem::create("home.png", callback),
                                  ScaleMenuItem::create("blingbling.png", callback)};
    for (auto& item : items) {
        Size size = item->getContentSize();
        ASSERT_GT(size.width, 0);
        Node* pressed = item->getSelectedImage();
        ASSERT_NE(pressed, item->getNormalImage());
        // The pressed picture is a separate node scaled to 1.1. The two checks below pin its
        // anchor and position to the middle, so it grows evenly on all sides instead of away from
        // a corner.
        EXPECT_FLOAT_EQ(pressed->getScale(), 1.1f);
        EXPECT_EQ(pressed->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
        EXPECT_EQ(pressed->getPosition(), (Vec2{size.width / 2, size.height / 2}));
        item->setPosition(300, 300);
        show(Menu::create(item));
        h.tap({300, 300});
        // Both rounds tap the same point, so the first button has to leave its menu before the
        // second one is shown.
        item->removeFromParent();
    }
    EXPECT_EQ(fired, 2);
}

TEST_F(WidgetsTest, ScaleMenuItemWithAMissingFileLogsAndNeverFires) {
    int fired = 0;
    auto item = ScaleMenuItem::create("image/main/nothing.png", [&](Object*) { ++fired; });
    EXPECT_TRUE(
        h.logContains("____ ScaleMenuItem, IMAGE IS NOT CONSIST :: image/main/nothing.png"));
    EXPECT_EQ(item->getNormalImage(), nullptr);
    EXPECT_EQ(item->getContentSize().width, 0);
    item->setPosition(300, 300);
    show(Menu::create(item));
    h.tap({300, 300});
    // The item has no size, so the tap alone could simply miss it. Calling activate() directly
    // shows that the callback stays silent even without a hit test.
    item->activate();
    EXPECT_EQ(fired, 0);
}

TEST_F(WidgetsTest, BlingSpriteCountsFollowTheSize) {
    struct Case {
        int idx;
        Size size;
        size_t sprites;
    };
    // The idx 1 rows fit floor(side / 50) + 2 stars per axis: 100 gives 4, 819.2 gives 18, 491.2
    // gives 11, and 0 still gives 2, hence 4 stars in all. An idx of 0 or 3 creates none.
    const Case cases[] = {
        {1, {100, 100}, 4 * 4},         {2, {100, 100}, 3 * 3}, {1, {0, 0}, 4},     {2, {0, 0}, 4},
        {1, {819.2f, 491.2f}, 18 * 11}, {0, {100, 100}, 0},     {3, {100, 100}, 0},
    };
    for (const Case& c : cases) {
        auto node = BlingBling::create(c.size);
        node->setIdx(c.idx);
        node->setImg();
        node->blingAction();
        EXPECT_EQ(node->getBlingSprites().size(), c.sprites) << c.idx << " " << c.size.width;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(WidgetsTest, SetScaleSizesTheTwinkleNotTheNode) {
    auto node = BlingBling::create({200, 200});
    // The node's own scale has to stay at 1 after this call.
    node->setScale(2.0f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
    node->setIdx(1);
    node->setImg();
    node->blingAction();
    for (const auto& star : node->getBlingSprites()) {
        float s = star->getScale();
        EXPECT_GE(s, 0.3f - 1e-5f);
        EXPECT_LE(s, 1.1f + 1e-5f);
        EXPECT_EQ(star->getOpacity(), 0);
        // Each coordinate is a multiple of a twentieth of the size.
        EXPECT_FLOAT_EQ(std::fmod(star->getPositionX(), 10.0f), 0.0f);
    }
}

TEST_F(WidgetsTest, TinyTwinkleSitsAtTheOrigin) {
    // A twentieth of 10 is 0.5, less than one whole unit, and each star is expected exactly at 0.
    // With a size of 200 the step is 10.
    auto node = BlingBling::create({10, 10});
    node->setImg1();
    node->blingAction1();
    for (const auto& star : node->getBlingSprites())
        EXPECT_EQ(star->getPosition(), (Vec2{0, 0}));
}

TEST_F(WidgetsTest, BurstFliesOutOnceAndASecondActionShowsNothing) {
    auto node = BlingBling::create({100, 100});
    node->setPosition(500, 300);
    node->setIdx(2);
    node->setImg();
    node->blingAction();
    show(node);
    // No time has passed since blingAction, so all stars still sit at the centre of the 100 by 100
    // area, each with one of three scales.
    for (const auto& star : node->getBlingSprites()) {
        EXPECT_EQ(star->getPosition(), (Vec2{50, 50}));
        float s = star->getScale();
        EXPECT_TRUE(std::abs(s - 0.4f) < 1e-5f || std::abs(s - 0.5f) < 1e-5f ||
                    std::abs(s - 0.6f) < 1e-5f)
            << s;
    }
    // 0.3 s is longer than the longest start delay, so the stars are already moving when the
    // distance is measured.
    h.step(0.3f);
    float farthest = 0;
    for (const auto& star : node->getBlingSprites())
        farthest = std::max(farthest, star->getPosition().distance({50, 50}));
    EXPECT_GT(farthest, 5.0f);
    h.step(0.8f);  // at most 0.2 s delay and about 0.6 s of flight
    EXPECT_EQ(starsShown(node.get()), 0u);
    EXPECT_EQ(node->getBlingSprites().size(), 9u);  // still held by the node

    // The sprites are still in the list, but a repeated call must not attach them to the node
    // again.
    node->blingAction();
    h.frames(2);
    EXPECT_EQ(starsShown(node.get()), 0u);
}
