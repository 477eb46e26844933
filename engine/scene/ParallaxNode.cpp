#include "engine/scene/ParallaxNode.h"

#include <algorithm>

namespace engine {

Ref<ParallaxNode> ParallaxNode::create() {
    auto node = make<ParallaxNode>();
    node->init();
    return node;
}

void ParallaxNode::addChild(Ref<Node> child, int z, const Vec2& ratio, const Vec2& offset) {
    if (!child) return;
    Node* raw = child.get();
    Node::addChild(std::move(child), z);
    if (raw->getParent() != this) return;
    entries_.push_back({raw, ratio, offset});
    updateChildPositions();
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    std::erase_if(entries_, [&](const Entry& e) { return e.child == child; });
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    entries_.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

// The child's position is in this node's space, which already moved by the position, so
// it is shifted back by what the ratio leaves out.
void ParallaxNode::updateChildPositions() {
    Vec2 pos = getPosition();
    for (const Entry& e : entries_) {
        e.child->setPosition(
            Vec2{-pos.x + pos.x * e.ratio.x + e.offset.x, -pos.y + pos.y * e.ratio.y + e.offset.y});
    }
}

void ParallaxNode::visit(Renderer& renderer, const AffineTransform& parentToTarget) {
    updateChildPositions();
    Node::visit(renderer, parentToTarget);
}

}  // namespace engine
