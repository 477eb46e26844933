/*
 * Fills the content rectangle with a single untextured quad. Colour and alpha live in the node's
 * own colour and opacity, so later setColor() or setOpacity() calls, and cascading from a parent,
 * change the fill.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/QuadBuilder.h"

namespace engine {

Ref<LayerColor> LayerColor::create() {
    return create(Color4B{0, 0, 0, 0});
}

Ref<LayerColor> LayerColor::create(const Color4B& color) {
    Size size = Director::kDesignSize;
    return create(color, size.width, size.height);
}

Ref<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    auto layer = make<LayerColor>();
    layer->initWithColor(color, width, height);
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Must come first, because it sets the design size, which the next line replaces.
    Layer::init();
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    // The node's colour has no alpha channel, so alpha becomes the opacity; with alpha 0 draw()
    // emits nothing.
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& toTarget) {
    if (getDisplayedOpacity() == 0 || getContentSize().empty()) return;
    Quad quad = QuadBuilder::solid(toTarget, Rect{{0, 0}, getContentSize()},
                                   QuadBuilder::tint(getDisplayedColor(), getDisplayedOpacity()));
    renderer.drawQuads(nullptr, BlendFunc::premultiplied(), {&quad, 1});
}

}  // namespace engine
