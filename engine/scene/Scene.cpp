/*
 * Sets up a scene at the director's design size, with a centred anchor that does not shift its
 * position.
 */
#include "engine/scene/Scene.h"

#include "engine/runtime/Director.h"

namespace engine {

Ref<Scene> Scene::create() {
    auto scene = make<Scene>();
    scene->init();
    return scene;
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::kDesignSize);
    return true;
}

}  // namespace engine
