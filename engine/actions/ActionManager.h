#pragma once
// Runs the actions of every target. Owned by the director and ticked by its scheduler; a
// paused target's actions wait. A target's actions hold no reference on the target, so a
// node must remove its actions (removeAllActionsFromTarget) on cleanup and when destroyed.
//
// Safe during update(): an action may stop itself, stop other actions, remove or destroy
// its target, or start new actions. A removed action is kept alive until its step returns
// and is never stepped again; actions and targets added during an update wait for the next
// one, so their time starts when they were added.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target; `paused` applies when the target has no actions yet.
    void addAction(Ref<Action> action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);  // also forgets the target's paused state
    void removeActionByTag(int tag, Node* target);  // the first action with the tag
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    // A paused target keeps its paused state (also for actions added later) until resumed.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);  // steps every action of every running target once

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
