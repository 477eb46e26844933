/*
 * Builds the pictures of an image button from file names or sprite frame names. Each name becomes
 * a sprite node, or null when the name is empty, and goes on to initWithImages() or to the setter
 * of one state. The factories all end in initWithFiles(), while the setters change one picture at
 * a time.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

namespace {
Ref<Node> spriteOrNull(const std::string& file) {
    // Both branches are spelled as Ref<Node> so that the conditional has one type. An empty name
    // is not passed to Sprite.
    return file.empty() ? Ref<Node>() : Ref<Node>(Sprite::create(file));
}
Ref<Node> frameSpriteOrNull(const std::string& frameName) {
    return frameName.empty() ? Ref<Node>()
                             : Ref<Node>(Sprite::createWithSpriteFrameName(frameName));
}
}  // namespace

Ref<MenuItemImage> MenuItemImage::create() {
    // Starts with no pictures and no callback; the setters can fill them in later.
    return create("", "", "", {});
}

Ref<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                         Callback callback) {
    // The empty third name means a null node for the disabled state.
    return create(normal, selected, "", std::move(callback));
}

Ref<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                         const std::string& disabled, Callback callback) {
    auto item = make<MenuItemImage>();
    item->initWithFiles(normal, selected, disabled, std::move(callback));
    return item;
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Callback callback) {
    return initWithImages(spriteOrNull(normal), spriteOrNull(selected), spriteOrNull(disabled),
                          std::move(callback));
}

void MenuItemImage::setNormalImageFile(const std::string& file) {
    setNormalImage(spriteOrNull(file));
}

void MenuItemImage::setSelectedImageFile(const std::string& file) {
    setSelectedImage(spriteOrNull(file));
}

void MenuItemImage::setDisabledImageFile(const std::string& file) {
    setDisabledImage(spriteOrNull(file));
}

void MenuItemImage::setNormalSpriteFrameName(const std::string& frameName) {
    // The name is looked up as a sprite frame, not as a file; an empty one passes null for this
    // state.
    setNormalImage(frameSpriteOrNull(frameName));
}

void MenuItemImage::setSelectedSpriteFrameName(const std::string& frameName) {
    setSelectedImage(frameSpriteOrNull(frameName));
}

void MenuItemImage::setDisabledSpriteFrameName(const std::string& frameName) {
    setDisabledImage(frameSpriteOrNull(frameName));
}

}  // namespace engine
