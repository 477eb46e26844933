/*
 * Follows one touch at a time from press to release and turns it into selecting and activating an
 * item. touchBegan() records the item and the touch's id; the later handlers do nothing without a
 * recorded item. Release, cancellation, removal of the tracked item and leaving the scene all
 * clear that record and unselect the item. The align methods only set positions, so they have to
 * be called again after items are added or resized.
 */
#include "engine/ui/Menu.h"

#include "engine/runtime/Director.h"

namespace engine {

Ref<Menu> Menu::createWithArray(const std::vector<Ref<MenuItem>>& items) {
    auto menu = make<Menu>();
    menu->initWithArray(items);
    return menu;
}

bool Menu::initWithArray(const std::vector<Ref<MenuItem>>& items) {
    Layer::init();
    setPosition(0, 0);
    setCascadeOpacityEnabled(true);
    for (const auto& item : items)
        addChild(item);

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                          this);
    return true;
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> result;
    for (const auto& child : getChildren()) {
        // Children of other types may be in the menu; they are neither touched nor aligned.
        if (auto* item = dynamic_cast<MenuItem*>(child.get())) result.push_back(item);
    }
    return result;
}

// A hidden ancestor hides the menu; the dispatcher itself does not look at visibility.
bool Menu::shownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

// Tested in each item's own space, so a scaled or rotated item is touched where it is drawn.
MenuItem* Menu::itemAt(Vec2 world) const {
    std::vector<MenuItem*> all = items();
    // Later children are tried first, as they lie in front where items overlap.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        MenuItem* item = *it;
        Rect area{{0, 0}, item->getContentSize()};
        if (item->isVisible() && item->isEnabled() &&
            area.containsPoint(item->convertToNodeSpace(world))) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // A second finger is refused while an item is tracked. Returning false leaves the touch
    // unclaimed.
    if (tracked_ || !enabled_ || !shownOnScreen()) return false;
    MenuItem* item = itemAt(touch->location);
    if (!item) return false;
    tracked_ = item;
    trackedTouch_ = touch->id;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracked_ || touch->id != trackedTouch_) return;
    // The hit test runs over all items, so the finger also counts as off the tracked item when
    // another one covers it there. The isSelected() checks limit the calls to actual crossings.
    bool over = itemAt(touch->location) == tracked_.get();
    if (over && !tracked_->isSelected()) tracked_->selected();
    if (!over && tracked_->isSelected()) tracked_->unselected();
}

void Menu::touchEnded(Touch* touch) {
    if (!tracked_ || touch->id != trackedTouch_) return;
    Ref<Menu> keepMenu(this);  // the callback may remove the menu
    // Tracking is cleared before any item code runs, so a callback finds the menu ready for a new
    // touch. The local reference keeps the item alive until the end.
    Ref<MenuItem> item = std::move(tracked_);
    trackedTouch_ = -1;
    // itemAt() skips hidden and disabled items, so one that was disabled during the touch is
    // unselected but not fired.
    bool over = itemAt(touch->location) == item.get();
    if (item->isSelected()) item->unselected();
    if (over) item->activate();
}

void Menu::touchCancelled() {
    if (!tracked_) return;
    Ref<MenuItem> item = std::move(tracked_);
    trackedTouch_ = -1;
    if (item->isSelected()) item->unselected();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // This has to come before the removal, while the item is still a child and can be unselected.
    if (tracked_ && tracked_.get() == child) touchCancelled();
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    touchCancelled();
    Layer::onExit();
}

void Menu::alignItemsVertically(float padding) {
    std::vector<MenuItem*> all = items();
    // Starting at -padding leaves one gap fewer than items. Heights 40 and 20 with padding 5 give
    // 65, so y starts at 32.5 and the centres land at 12.5 and -22.5. This relies on items
    // anchored at their middle, as MenuItem sets them up.
    float height = -padding;
    for (MenuItem* item : all)
        height += item->getContentSize().height * item->getScaleY() + padding;
    float y = height / 2;
    for (MenuItem* item : all) {
        float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    std::vector<MenuItem*> all = items();
    float width = -padding;
    for (MenuItem* item : all)
        width += item->getContentSize().width * item->getScaleX() + padding;
    // Runs left to right: widths 40 and 20 with padding 5 start at -32.5 and give centres at -12.5
    // and 22.5.
    float x = -width / 2;
    for (MenuItem* item : all) {
        float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace engine
