/*
 * Sets up a node that has the design size, is placed by its lower-left corner and turns about its
 * centre.
 */
#include "engine/scene/Layer.h"

#include "engine/runtime/Director.h"

namespace engine {

Ref<Layer> Layer::create() {
    auto layer = make<Layer>();
    layer->init();
    return layer;
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::kDesignSize);
    return true;
}

}  // namespace engine
