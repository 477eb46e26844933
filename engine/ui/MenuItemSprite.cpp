/*
 * Holds up to three child nodes in named slots and shows at most one of them. Each change of a
 * picture or of the item's state ends in showImages(), which works out the visible node afresh
 * from the slots and the base class's flags.
 */
#include "engine/ui/MenuItemSprite.h"

namespace engine {

Ref<MenuItemSprite> MenuItemSprite::create(Ref<Node> normal, Ref<Node> selected,
                                           Callback callback) {
    return create(std::move(normal), std::move(selected), nullptr, std::move(callback));
}

Ref<MenuItemSprite> MenuItemSprite::create(Ref<Node> normal, Ref<Node> selected, Ref<Node> disabled,
                                           Callback callback) {
    auto item = make<MenuItemSprite>();
    item->initWithImages(std::move(normal), std::move(selected), std::move(disabled),
                         std::move(callback));
    return item;
}

bool MenuItemSprite::initWithImages(Ref<Node> normal, Ref<Node> selected, Ref<Node> disabled,
                                    Callback callback) {
    initWithCallback(std::move(callback));
    setNormalImage(std::move(normal));
    setSelectedImage(std::move(selected));
    setDisabledImage(std::move(disabled));
    return true;
}

void MenuItemSprite::replaceImage(Ref<Node>& slot, Ref<Node> image, int z) {
    // Setting the node already in the slot must not remove and add it again.
    if (slot == image) return;
    if (slot) removeChild(slot.get(), true);
    slot = std::move(image);
    if (slot) {
        slot->setAnchorPoint({0, 0});
        slot->setPosition(0, 0);
        addChild(slot, z);
    }
    // Needed for an emptied slot too: if the pressed picture goes away during a press, the normal
    // one has to reappear.
    showImages();
}

void MenuItemSprite::setNormalImage(Ref<Node> image) {
    replaceImage(normal_, std::move(image), 0);
    // A null picture leaves the size as it was.
    if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Ref<Node> image) {
    replaceImage(selected_, std::move(image), 0);
}

void MenuItemSprite::setDisabledImage(Ref<Node> image) {
    replaceImage(disabled_, std::move(image), 0);
}

void MenuItemSprite::selected() {
    // The base call comes first, because showImages() reads isSelected() back from it.
    MenuItem::selected();
    showImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImages();
}

void MenuItemSprite::showImages() {
    Node* shown = normal_.get();
    if (!isEnabled() && disabled_) shown = disabled_.get();
    if (isEnabled() && isSelected() && selected_) shown = selected_.get();
    // With no normal picture and no fitting replacement, shown is null and the other pictures are
    // hidden as well.
    for (Node* image : {normal_.get(), selected_.get(), disabled_.get()}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace engine
