#pragma once
// Shows its children only where its stencil node draws (or, inverted, only where it does
// not). With an alpha threshold below 1, only stencil pixels more opaque than it count.
// The stencil is drawn in the clipping node's space and never shown itself.

#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
  public:
    static Ref<ClippingNode> create(Ref<Node> stencil = nullptr);

    void setStencil(Ref<Node> stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    using Node::visit;
    void visit(Renderer& renderer, const AffineTransform& parentToTarget) override;
    // The stencil runs its actions while the clipping node is in a running scene.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

  private:
    Ref<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace engine
