/*
 * Draws one scene at a time under a full-size colour quad, with both the choice of scene and the
 * quad's opacity derived from the transition's progress.
 */
#include "engine/runtime/TransitionFade.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/QuadBuilder.h"

namespace engine {

Ref<TransitionFade> TransitionFade::create(float duration, Ref<Scene> scene, const Color3B& color) {
    auto fade = make<TransitionFade>();
    fade->initWithDuration(duration, std::move(scene));
    fade->color_ = color;
    return fade;
}

uint8_t TransitionFade::overlayOpacity() const {
    float t = progress();
    // Rises to 1 at half time and falls back: progress 0.25 and 0.75 both give 0.5, which rounds
    // to 128.
    float alpha = t < 0.5f ? t * 2 : 2 - t * 2;
    return static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f);
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToTarget) {
    // The scenes swap at 0.5, when the colour is fully opaque and hides the change.
    Scene* shown = progress() < 0.5f ? getOutScene() : getInScene();
    shown->visit(renderer, parentToTarget);
    Quad quad = QuadBuilder::solid(parentToTarget, Rect{{0, 0}, Director::kDesignSize},
                                   QuadBuilder::tint(color_, overlayOpacity()));
    renderer.drawQuads(nullptr, BlendFunc::premultiplied(), {&quad, 1});
}

}  // namespace engine
