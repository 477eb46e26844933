/*
 * Lays a dim layer over the window inside a popup, then fills that layer with menu items that
 * carry no action.
 */
#include "Classes/popups/PopupBlocker.h"

#include "engine/runtime/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

using namespace engine;

LayerColor* PopupBlocker::addTo(Node& popup) {
    Size win = Director::getInstance()->getWinSize();
    auto dim = LayerColor::create(Color4B{0, 0, 0, 100}, win.width, win.height);
    dim->setTag(kDimTag);
    popup.addChild(dim);
    blockTouchesBeneath(*dim);
    return dim.get();
}

void PopupBlocker::blockTouchesBeneath(Node& layer) {
    for (int i = 0; i < kItems; ++i) {
        auto blocker = MenuItemImage::create();
        blocker->setAnchorPoint({0, 0});
        blocker->setPosition(0, 0);
        // The size is copied once, so a caller's own layer needs its final size before this call.
        blocker->setContentSize(layer.getContentSize());
        auto menu = Menu::create(blocker);
        menu->setPosition(0, 0);
        layer.addChild(menu, 0);
    }
}
