#pragma once
// Ticks the action manager, then timers and per-frame updates for targets. A target is any
// object identified by its address; the scheduler never owns it. Paused targets wait; callbacks
// may unschedule themselves, other timers or remove their node while the scheduler runs.

#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class ActionManager;

class Scheduler {
  public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Timer under `key` for `target`: first run after `delay`, then every `interval` seconds,
    // `repeat` extra runs (kRepeatForever: no end). Re-scheduling a key changes its interval.
    // `paused` pauses the target; false leaves a paused target paused.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused,
                  const std::string& key);
    void scheduleOnce(Callback callback, void* target, float delay, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update; lower priority runs first, equal priorities in order of scheduling.
    void scheduleUpdate(void* target, int priority, bool paused, Callback update);
    void unscheduleUpdate(void* target);

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;
    // Pauses every target that is running now (the action manager too, so every action
    // waits) and returns them, so resumeTargets can resume exactly those.
    std::set<void*> pauseAllTargets();
    void resumeTargets(const std::set<void*>& targets);

    // The action manager is ticked before the timers and updates, as a pausable target: an
    // action started by a timer or an update takes its first step on the next frame.
    void setActionManager(ActionManager* manager) { actionManager_ = manager; }

    void update(float dt);  // the action manager, then timers, then updates

  private:
    struct Timer;
    struct UpdateEntry;

    Timer* findTimer(const std::string& key, const void* target) const;
    void runTimers(float dt);
    void runUpdates(float dt);
    void purgeCancelled();

    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<UpdateEntry>> updates_;  // sorted by priority, stable
    std::set<const void*> paused_;
    ActionManager* actionManager_ = nullptr;
    bool updating_ = false;
};

}  // namespace engine
