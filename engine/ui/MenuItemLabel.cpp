/*
 * Wraps one node as a menu item: it becomes a child at the lower left corner and lends the item
 * its size.
 */
#include "engine/ui/MenuItemLabel.h"

namespace engine {

Ref<MenuItemLabel> MenuItemLabel::create(Ref<Node> label, Callback callback) {
    auto item = make<MenuItemLabel>();
    item->initWithLabel(std::move(label), std::move(callback));
    return item;
}

bool MenuItemLabel::initWithLabel(Ref<Node> label, Callback callback) {
    initWithCallback(std::move(callback));
    label_ = std::move(label);
    if (label_) {
        label_->setAnchorPoint({0, 0});
        label_->setPosition(0, 0);
        setContentSize(label_->getContentSize());
        enabledColor_ = label_->getColor();
        addChild(label_);
    }
    return true;
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Only a real change counts: disabling twice would otherwise store the grey as the colour to
    // restore.
    if (label_ && enabled != isEnabled()) {
        if (!enabled) enabledColor_ = label_->getColor();
        label_->setColor(enabled ? enabledColor_ : disabledColor_);
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace engine
