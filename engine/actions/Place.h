#pragma once
// Puts the target at a position.

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class Place : public ActionInstant {
  public:
    static Ref<Place> create(const Vec2& position);
    explicit Place(const Vec2& position) : position_(position) {}

    void update(float t) override;

  private:
    Vec2 position_;
};

}  // namespace engine
