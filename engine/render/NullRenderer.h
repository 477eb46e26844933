/*
 * Adds up the quads passed to drawQuads() from beginFrame() on and publishes the sum in
 * endFrame(), while clip and target commands do nothing. During a frame, quadsLastFrame()
 * therefore still tells the previous frame's sum.
 */
#pragma once
// A renderer that draws nothing, for logic tests: the scene graph runs, quads are counted.

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
  public:
    void beginFrame(Size) override { quadsThisFrame_ = 0; }
    void endFrame() override { quadsLastFrame_ = quadsThisFrame_; }
    // Two calls with 3 and 5 quads add up to 8. Quads meant for a clip mask or a render target
    // count too.
    void drawQuads(Texture2D*, BlendFunc, std::span<const Quad> quads) override {
        quadsThisFrame_ += static_cast<int>(quads.size());
    }
    void beginClipMask(float, bool) override {}
    void endClipMask() override {}
    void popClip() override {}
    Ref<RenderTarget> createRenderTarget(int width, int height) override;
    void pushTarget(RenderTarget*) override {}
    void clearTarget(Color4F) override {}
    void popTarget() override {}
    bool readTargetPixels(RenderTarget* target, Image& out) override;
    bool readFramePixels(Image& out) override;
    int drawCallsLastFrame() const override { return 0; }

    int quadsLastFrame() const { return quadsLastFrame_; }

  private:
    int quadsThisFrame_ = 0;
    int quadsLastFrame_ = 0;
};

}  // namespace engine
