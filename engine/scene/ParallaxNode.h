#pragma once
// Moves its children by a ratio of its own position: a child added with ratio (0.5, 1) and
// offset o sits at o + position * ratio in the parallax node's parent.

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class ParallaxNode : public Node {
  public:
    static Ref<ParallaxNode> create();

    void addChild(Ref<Node> child, int z, const Vec2& ratio, const Vec2& offset);
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Places the children for the current position (also done before every draw).
    void updateChildPositions();

    using Node::visit;
    void visit(Renderer& renderer, const AffineTransform& parentToTarget) override;

  private:
    struct Entry {
        Node* child;  // held as a child of this node
        Vec2 ratio;
        Vec2 offset;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
