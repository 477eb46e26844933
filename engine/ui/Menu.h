#pragma once
// A full-window layer at the origin holding menu items. It claims a touch that begins on an
// enabled, visible item (front-most first) and swallows it; the item is selected while the
// finger is on it and fires when the touch ends on it. Opacity cascades to the items.

#include <vector>

#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class Menu : public Layer {
  public:
    static Ref<Menu> create() { return createWithArray({}); }
    template <class... Items>
    static Ref<Menu> create(Items&&... items) {
        return createWithArray({Ref<MenuItem>(std::forward<Items>(items))...});
    }
    static Ref<Menu> createWithArray(const std::vector<Ref<MenuItem>>& items);
    bool initWithArray(const std::vector<Ref<MenuItem>>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

    // Items laid out in a column or a row, centred on the menu's origin.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

  private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();
    MenuItem* itemAt(Vec2 world) const;
    bool shownOnScreen() const;
    std::vector<MenuItem*> items() const;

    Ref<EventListenerTouchOneByOne> listener_;
    Ref<MenuItem> tracked_;  // the item the current touch began on
    int trackedTouch_ = -1;
    bool enabled_ = true;
};

}  // namespace engine
