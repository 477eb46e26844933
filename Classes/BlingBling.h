#pragma once
// A sparkle effect over a rectangle: style 1 twinkles stars spread over the whole area, style 2
// bursts stars out from the centre. Call order: create, setScale (twinkle size), setIdx,
// setImg, blingAction, then add the node. The stars remove themselves when done; the node
// keeps them until it goes, so a node plays its effect once.

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class BlingBling : public engine::Node {
  public:
    static engine::Ref<BlingBling> create(const engine::Size& size);

    void setIdx(int idx) { idx_ = idx; }  // 1 twinkle, 2 burst, anything else nothing
    // Only sets the size factor of the twinkle stars; the node itself is not scaled.
    void setScale(float scale) override { blingScale_ = scale; }
    float getBlingScale() const { return blingScale_; }
    void setImg();
    void setImg1();
    void setImg2();
    void blingAction();
    void blingAction1();
    void blingAction2();

    const std::vector<engine::Ref<engine::Sprite>>& getBlingSprites() const { return sprites_; }

  private:
    void addStars(int cellSize, const char* picture);

    std::vector<engine::Ref<engine::Sprite>> sprites_;
    int idx_ = 1;
    float blingScale_ = 1.0f;
};
