#pragma once
// Fades the running scene to a colour over the first half of the duration, swaps, and fades
// the new scene in from that colour over the second half.

#include "engine/base/Color.h"
#include "engine/runtime/TransitionScene.h"

namespace engine {

class TransitionFade : public TransitionScene {
  public:
    static Ref<TransitionFade> create(float duration, Ref<Scene> scene,
                                      const Color3B& color = Color3B::black());

    // Opacity of the colour over the scenes now (0..255).
    uint8_t overlayOpacity() const;
    void visit(Renderer& renderer, const AffineTransform& parentToTarget) override;

  private:
    Color3B color_;
};

}  // namespace engine
