/*
 * Uses one sheet frame for both the normal and the selected image; both are set before
 * growSelectedImage(), which works on the item's selected image.
 */
#include "Classes/MyMenuItem.h"

#include "Classes/ScaleMenuItem.h"
#include "engine/scene/Sprite.h"

using engine::Ref;
using engine::Sprite;

Ref<MyMenuItem> MyMenuItem::create(const std::string& frameName, Callback callback) {
    auto item = engine::make<MyMenuItem>();
    item->initWithFiles("", "", "", std::move(callback));
    item->setNormalImage(Sprite::createWithSpriteFrameName(frameName));
    item->setSelectedImage(Sprite::createWithSpriteFrameName(frameName));
    ScaleMenuItem::growSelectedImage(*item);
    return item;
}
