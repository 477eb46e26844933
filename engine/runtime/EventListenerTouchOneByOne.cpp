/*
 * Keeps the ids of the touches a listener has claimed; the dispatcher adds one when onTouchBegan
 * accepts and removes it when the touch ends or is cancelled.
 */
#include "engine/runtime/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace engine {

Ref<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return make<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

void EventListenerTouchOneByOne::claim(int touchId) {
    if (!hasClaimed(touchId)) claimed_.push_back(touchId);
}

void EventListenerTouchOneByOne::releaseClaim(int touchId) {
    std::erase(claimed_, touchId);
}

}  // namespace engine
