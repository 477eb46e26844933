/*
 * Keeps a button's callback and its enabled and selected flags; the menu drives the flags and
 * activate() decides whether the callback runs.
 */
#include "engine/ui/MenuItem.h"

namespace engine {

Ref<MenuItem> MenuItem::create(Callback callback) {
    auto item = make<MenuItem>();
    item->initWithCallback(std::move(callback));
    return item;
}

Ref<MenuItem> MenuItem::create(const Size& size, Callback callback) {
    auto item = create(std::move(callback));
    item->setContentSize(size);
    return item;
}

bool MenuItem::initWithCallback(Callback callback) {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    Ref<MenuItem> keep(this);  // the callback may remove the item or its menu
    // The copy is what runs, so the callback may call setCallback() on this item without
    // destroying the function being executed.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

// Scale and rotation are not counted here, unlike in Menu::itemAt().
Rect MenuItem::rect() const {
    Vec2 anchor = getAnchorPointInPoints();
    return {getPosition() - anchor, getContentSize()};
}

}  // namespace engine
