#pragma once
// Shows part of a sprite, as a bar: percentage 0..100 of the sprite visible, growing from
// the midpoint along the axes the bar change rate selects ((1, 0): horizontal, (0, 1):
// vertical). Midpoint (0, y) with rate (1, 0) fills from the left edge.

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
  public:
    enum class Type { Radial, Bar };

    static Ref<ProgressTimer> create(Ref<Sprite> sprite);
    bool initWithSprite(Ref<Sprite> sprite);

    void setType(Type type) { type_ = type; }  // radial timers are drawn as bars too
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& midpoint) { midpoint_ = midpoint; }
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate) { barChangeRate_ = rate; }
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setPercentage(float percentage);  // clamped to 0..100
    float getPercentage() const { return percentage_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    Sprite* getSprite() const { return sprite_.get(); }

    // The visible part in the sprite's untrimmed local space.
    Rect visibleRect() const;

    void draw(Renderer& renderer, const AffineTransform& toTarget) override;

  private:
    Ref<Sprite> sprite_;
    Type type_ = Type::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    float percentage_ = 0;
    bool reverse_ = false;
};

}  // namespace engine
