#pragma once
// Base classes of actions. An action changes its target over time; the director's action
// manager steps it every frame until it is done. Instant actions have no duration and fire
// on the frame their time is reached.
//
// Timing: an interval action's elapsed time starts at 0 when it starts and every step adds
// its dt, the first step included. An action started at time T therefore finishes on the
// step that reaches T + duration: a 1 s delay stepped at 1/60 s ends on step 60, and chains
// of "delay, then call" do not drift by a frame per link (as they would if the first step
// only applied t = 0, which some engines do). Times within kTimeEpsilon of an end count as reached,
// which absorbs the float rounding of summing 1/60 s steps.
//
// An action runs on one target at a time and holds no reference on it. When its target is
// destroyed or its actions are stopped, the manager detaches the action: it forgets the
// target and never touches it again, even when that happens in the middle of its own step.

#include "engine/base/Ref.h"

namespace engine {

class Node;

inline constexpr float kTimeEpsilon = 1e-4f;  // seconds; an end this close counts as reached

class Action : public Object {
  public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);  // the manager calls this when it adds the action
    virtual void stop();                         // called once the action is done
    virtual void detach();  // forgets the target without touching it (removed or destroyed)
    virtual bool isDone() const;
    // Advances by dt seconds (the action manager calls this once a frame).
    virtual void step(float dt);
    // Applies progress t in 0..1 (eases may pass values slightly outside).
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr;  // not owned: the target owns its actions through the manager
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

  protected:
    float duration_ = 0;
};

// An action with a duration; step() turns elapsed time into update(t).
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(elapsed_); }

  protected:
    explicit ActionInterval(float duration);
    // Double: a float sum of 1/60 s steps is a frame off after a minute.
    double elapsed_ = 0;
};

// An action without duration: done after its first step.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

  protected:
    bool done_ = false;
};

}  // namespace engine
