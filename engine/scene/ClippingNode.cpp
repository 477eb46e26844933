/*
 * Draws a stencil's subtree into a clip mask, then this node's own subtree through that mask. The
 * stencil is held apart from the child list, so the child loops in Node don't reach it, and the
 * overrides here pass the lifecycle hooks on to it.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

Ref<ClippingNode> ClippingNode::create(Ref<Node> stencil) {
    auto node = make<ClippingNode>();
    node->init();
    node->setStencil(std::move(stencil));
    return node;
}

void ClippingNode::setStencil(Ref<Node> stencil) {
    // A running node sends the old stencil its exit hooks before letting go of it; a stopped one
    // leaves the hooks to a later onEnter().
    if (stencil_ && isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = std::move(stencil);
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToTarget) {
    if (!isVisible()) return;
    if (!stencil_ || !stencil_->isVisible()) {
        // No mask: nothing is inside it, so only an inverted clip shows its children.
        if (inverted_) Node::visit(renderer, parentToTarget);
        return;
    }
    // The stencil acts as a child and needs this node's transform applied. Node::visit() applies
    // that transform itself, so it gets the parent's.
    AffineTransform toTarget = parentToTarget * getNodeToParentTransform();
    renderer.beginClipMask(alphaThreshold_, inverted_);
    stencil_->visit(renderer, toTarget);
    renderer.endClipMask();
    Node::visit(renderer, parentToTarget);
    renderer.popClip();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

}  // namespace engine
