// Menus as the system's buttons and popups use them.

#include "engine/ui/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItemImage.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

// Game code subclasses image items to react to presses; the menu must call the overrides.
class PressLogItem : public MenuItemImage {
  public:
    std::vector<std::string> calls;
    // The two press overrides log after the base call, while activate logs before it, so its entry
    // is already in the list before anything the base call sets off.
    void selected() override {
        MenuItemImage::selected();
        calls.push_back("selected");
    }
    void unselected() override {
        MenuItemImage::unselected();
        calls.push_back("unselected");
    }
    void activate() override {
        calls.push_back("activate");
        MenuItemImage::activate();
    }
};

// Members are built in declaration order and destroyed in reverse, so the harness must stay first:
// it resets the engine before the scene and menu exist and outlives them at the end.
struct MenuFixture {
    test::Harness h;
    Ref<Scene> scene = Scene::create();
    Ref<PressLogItem> item = make<PressLogItem>();
    Ref<Menu> menu;
    int fired = 0;
    int behind = 0;

    MenuFixture() {
        item->initWithFiles("", "", "", [this](Object* sender) {
            EXPECT_EQ(sender, item.get());
            ++fired;
        });
        item->setContentSize({100, 50});
        item->setPosition(200, 200);  // covers x 150..250, y 175..225
        menu = Menu::create(item);
        scene->addChild(menu, 1);
        // A full-window listener behind the menu.
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch*, Event*) {
            ++behind;
            return true;
        };
        // At z 0 this node lies under the menu at z 1, and scene-graph priority offers a touch to
        // the upper node first. The behind counter therefore rises only for touches the menu did
        // not claim.
        auto back = Node::create();
        scene->addChild(back, 0);
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                              back);
        h.run(scene);
    }
};

}  // namespace

TEST(Menu, ItemFiresWhenATouchThatBeganOnItEndsOnIt) {
    MenuFixture f;
    f.h.tap({200, 200});
    EXPECT_EQ(f.fired, 1);
    EXPECT_EQ(f.item->calls, (std::vector<std::string>{"selected", "unselected", "activate"}));
    EXPECT_EQ(f.behind, 0) << "the menu swallows the touch it claimed";
}

// The point (400, 400) lies outside the item's 150..250 by 175..225 area, so the move alone must
// unselect it and the release adds no further call.
TEST(Menu, MovingOffAndEndingElsewhereDoesNotFire) {
    MenuFixture f;
    f.h.down(0, {200, 200});
    f.h.move(0, {400, 400});
    f.h.up(0, {400, 400});
    EXPECT_EQ(f.fired, 0);
    EXPECT_EQ(f.item->calls, (std::vector<std::string>{"selected", "unselected"}));

    // Sliding back onto the item before lifting the finger fires it.
    f.item->calls.clear();
    f.h.down(0, {200, 200});
    f.h.move(0, {400, 400});
    f.h.move(0, {210, 210});
    f.h.up(0, {210, 210});
    EXPECT_EQ(f.fired, 1);
    EXPECT_EQ(f.item->calls, (std::vector<std::string>{"selected", "unselected", "selected",
                                                       "unselected", "activate"}));
}

TEST(Menu, DisabledItemsAndMenusDoNothingAndLetTheTouchThrough) {
    struct Case {
        const char* name;
        bool itemEnabled, menuEnabled, menuVisible;
    };
    const Case cases[] = {
        {"item disabled", false, true, true},
        {"menu disabled", true, false, true},
        {"menu hidden", true, true, false},
    };
    // Each case builds its own fixture, so counters and call log start empty, and turns off just
    // one of the three flags, which pins the refusal on that flag.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuFixture f;
        f.item->setEnabled(c.itemEnabled);
        f.menu->setEnabled(c.menuEnabled);
        f.menu->setVisible(c.menuVisible);
        f.h.tap({200, 200});
        EXPECT_EQ(f.fired, 0);
        EXPECT_TRUE(f.item->calls.empty());
        // The counter goes up when a touch begins, not when it ends, so one tap that gets through
        // counts as 1.
        EXPECT_EQ(f.behind, 1);
    }
}

TEST(Menu, TouchesOutsideEveryItemGoOnToTheListenersBehind) {
    MenuFixture f;
    f.h.tap({10, 10});
    EXPECT_EQ(f.fired, 0);
    EXPECT_EQ(f.behind, 1);
}

TEST(Menu, ACallbackMayRemoveTheMenu) {
    MenuFixture f;
    Menu* raw = f.menu.get();
    // The lambda holds a raw pointer because a Ref stored in the menu's own item would keep the
    // menu alive. Removal then drops the last reference while the tap is still being handled,
    // which is the situation under test.
    f.item->setCallback([raw](Ref<Object>) { raw->removeFromParent(); });
    f.menu = nullptr;  // the scene holds the only reference now
    f.h.tap({200, 200});
    EXPECT_EQ(f.h.first<Menu>(), nullptr);
}
