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

    // A listener is registered once; adding it again while registered does nothing.
    void addEventListenerWithSceneGraphPriority(Ref<EventListener> listener, Node* node);
    // Priority 0 belongs to the scene graph; a fixed listener asking for it gets 1.
    void addEventListenerWithFixedPriority(Ref<EventListener> listener, int priority);
    void removeEventListener(EventListener* listener);
    // `recursive`: the listeners of the node's whole subtree too.
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    size_t listenerCount() const { return listeners_.size(); }  // registered, paused included

    // While off, every event is dropped. (The director itself holds input back while a scene
    // transition runs; it does not switch this.)
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The director calls these with the input it queued, at the start of a step.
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
