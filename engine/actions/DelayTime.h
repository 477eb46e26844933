#pragma once
// Does nothing for a while; the usual first part of "wait, then call" sequences.

#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
  public:
    static Ref<DelayTime> create(float duration);
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace engine
