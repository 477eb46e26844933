/*
 * Builds the button step by step: an empty item first, then two sprites of one file and the
 * callback. The enlargement comes last because it works on the pressed sprite and reads the item's
 * size.
 */
#include "Classes/ScaleMenuItem.h"

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

using engine::Ref;
using engine::Sprite;

Ref<ScaleMenuItem> ScaleMenuItem::create(const std::string& file, Callback callback) {
    auto item = engine::make<ScaleMenuItem>();
    item->initWithFiles("", "", "", {});
    if (!engine::TextureCache::getInstance()->addImage(file)) {
        engine::log("____ %s, IMAGE IS NOT CONSIST :: %s", "ScaleMenuItem", file.c_str());
        return item;
    }
    item->setNormalImage(Sprite::create(file));
    item->setSelectedImage(Sprite::create(file));
    item->setCallback(std::move(callback));
    growSelectedImage(*item);
    return item;
}

void ScaleMenuItem::growSelectedImage(engine::MenuItemSprite& item) {
    engine::Node* selected = item.getSelectedImage();
    if (!selected) return;
    const engine::Size& size = item.getContentSize();
    // With the anchor in the middle, a picture 200 wide grows to 220 by 10 on each side.
    selected->setScale(1.1f);
    selected->setAnchorPoint({0.5f, 0.5f});
    selected->setPosition(size.width * 0.5f, size.height * 0.5f);
}
