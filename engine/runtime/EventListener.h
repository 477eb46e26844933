#pragma once
// Base of input listeners. A listener is registered with the event dispatcher either with
// the scene-graph priority of a node (front-most node first) or with a fixed priority
// (negative before the scene graph, positive after it, lower first).

#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListener : public Object {
  public:
    enum class Kind { TouchOneByOne, Keyboard };

    Kind getKind() const { return kind_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

  protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

  private:
    friend class EventDispatcher;

    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;   // follows the node's pause/resume
    Node* node_ = nullptr;  // not owned: the node removes its listeners when it goes
    int fixedPriority_ = 0;
    unsigned long order_ = 0;  // order of registration, breaks ties
};

}  // namespace engine
