#pragma once
// Multiplies the target's scale by a factor, uniformly or per axis.

#include "engine/actions/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
  public:
    static Ref<ScaleBy> create(float duration, float factor);
    static Ref<ScaleBy> create(float duration, float factorX, float factorY);
    ScaleBy(float duration, float factorX, float factorY) : ScaleTo(duration, factorX, factorY) {}

    void startWithTarget(Node* target) override;
};

}  // namespace engine
