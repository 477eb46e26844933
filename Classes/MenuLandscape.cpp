/*
 * Lays two copies of a picture end to end and moves the node that holds them, so whatever is
 * attached to a copy travels along. create() adds the copies before startScrolling(), which needs
 * the picture's width.
 */
#include "Classes/MenuLandscape.h"

#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"

using namespace engine;

Ref<MenuLandscape> MenuLandscape::create(const std::string& picture) {
    auto landscape = make<MenuLandscape>();
    landscape->init();
    landscape->setAnchorPoint({0, 0});
    landscape->setPosition(0, 0);
    for (int i = 0; i < 2; ++i) {
        auto copy = Sprite::create(picture);
        copy->setAnchorPoint({0, 0});
        float offset = i == 0 ? 0 : copy->getContentSize().width;
        landscape->addChild(copy, 0, Vec2{1, 1}, Vec2{offset, 0});
        landscape->copies_[i] = copy.get();
    }
    landscape->startScrolling();
    return landscape;
}

void MenuLandscape::startScrolling() {
    float width = getPictureWidth();
    runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(kScrollSeconds, {-width, 0}), Place::create({0, 0}))));
}

Sprite* MenuLandscape::getCopy(int index) const {
    return index == 0 || index == 1 ? copies_[index] : nullptr;
}

float MenuLandscape::getPictureWidth() const {
    return copies_[0] ? copies_[0]->getContentSize().width : 0;
}

// An x of 2348 becomes 300 and 2048 becomes 0, while 2047 stays. One width at most is taken off,
// enough for two copies.
Vec2 MenuLandscape::fold(Vec2 point) {
    if (point.x >= kFoldWidth) point.x -= kFoldWidth;
    return point;
}
