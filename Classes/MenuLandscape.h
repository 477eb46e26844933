#pragma once
// The main menu's scrolling landscape: two copies of one picture side by side in a parallax
// node that moves left by one picture width in 10 s and jumps back, so the scroll never shows
// a seam. The side characters stand on the copies.

#include <string>

#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Sprite.h"

class MenuLandscape : public engine::ParallaxNode {
  public:
    static constexpr float kScrollSeconds = 10;
    // Touches on the second copy are folded onto the first by this width (the picture's).
    static constexpr float kFoldWidth = 2048;

    static engine::Ref<MenuLandscape> create(const std::string& picture);

    engine::Sprite* getCopy(int index) const;  // 0 or 1
    float getPictureWidth() const;
    // A point in this node's space folded onto the first copy.
    static engine::Vec2 fold(engine::Vec2 point);

  private:
    void startScrolling();

    engine::Sprite* copies_[2] = {nullptr, nullptr};  // children of this node
};
