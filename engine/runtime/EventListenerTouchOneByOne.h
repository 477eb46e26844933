#pragma once
// Receives touches one at a time. onTouchBegan returning true claims the touch: its moves,
// end or cancel then go to this listener only (and to other claimers when not swallowed).
// A swallowing listener that claims a touch hides it from the listeners after it.

#include <functional>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/runtime/EventListener.h"
#include "engine/runtime/Touch.h"

namespace engine {

class EventListenerTouchOneByOne : public EventListener {
  public:
    static Ref<EventListenerTouchOneByOne> create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    bool hasClaimed(int touchId) const;  // by touch id
    void claim(int touchId);
    void releaseClaim(int touchId);

    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}

  private:
    bool swallow_ = false;
    std::vector<int> claimed_;
};

}  // namespace engine
