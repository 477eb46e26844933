#pragma once
// A layer filled with one colour at the node's opacity (dims the window under popups).

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
  public:
    static Ref<LayerColor> create();                      // transparent, window-sized
    static Ref<LayerColor> create(const Color4B& color);  // window-sized
    static Ref<LayerColor> create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& toTarget) override;
};

}  // namespace engine
