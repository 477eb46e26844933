#pragma once
// Delivers touches and keys to listeners. Order: fixed priorities below 0 (lowest first),
// then scene-graph listeners front-most first (the reverse of drawing order; only nodes of
// the running scene, paused nodes skipped), then fixed priorities above 0. Listeners may be
// added or removed, and their nodes removed, while an event is being delivered.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/runtime/EventListener.h"
#include "engine/runtime/KeyCode.h"
#include "engine/runtime/Touch.h"

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(Ref<EventListener> listener, Node* node);
    void addEventListenerWithFixedPriority(Ref<EventListener> listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    size_t listenerCount() const { return listeners_.size(); }

    // Off while a scene transition runs: events are dropped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchTouch(TouchPhase phase, Touch& touch);
    void dispatchKey(KeyCode key, bool pressed);

  private:
    std::vector<Ref<EventListener>> listenersInOrder(EventListener::Kind kind) const;
    void setPaused(Node* node, bool recursive, bool paused);
    bool deliverTouch(EventListener* listener, TouchPhase phase, Touch& touch);

    std::vector<Ref<EventListener>> listeners_;
    unsigned long nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
