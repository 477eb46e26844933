#include "engine/runtime/Scheduler.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"

namespace engine {

struct Scheduler::Timer {
    Callback callback;
    void* target = nullptr;
    std::string key;
    float interval = 0;
    unsigned repeat = 0;
    float delay = 0;
    double elapsed = 0;  // summed in double: float drifts a frame over long delays
    unsigned timesExecuted = 0;
    bool useDelay = false;
    bool cancelled = false;

    bool forever() const { return repeat == kRepeatForever; }
    bool exhausted() const { return !forever() && timesExecuted > repeat; }
};

struct Scheduler::UpdateEntry {
    Callback callback;
    void* target = nullptr;
    int priority = 0;
    bool cancelled = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (paused) paused_.insert(target);
    if (Timer* existing = findTimer(key, target)) {
        // The usual engines only change the interval of a timer that is already there.
        existing->interval = interval;
        return;
    }
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = delay;
    timer->useDelay = delay > 0;
    timers_.push_back(std::move(timer));
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, kRepeatForever, 0, paused, key);
}

void Scheduler::scheduleOnce(Callback callback, void* target, float delay, const std::string& key) {
    schedule(std::move(callback), target, 0, 0, delay, isTargetPaused(target), key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(key, target)) timer->cancelled = true;
    purgeCancelled();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback update) {
    if (paused) paused_.insert(target);
    for (auto& entry : updates_) {
        if (entry->target == target && !entry->cancelled) return;
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->callback = std::move(update);
    entry->target = target;
    entry->priority = priority;
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const auto& e) { return p < e->priority; });
    updates_.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& entry : updates_) {
        if (entry->target == target) entry->cancelled = true;
    }
    purgeCancelled();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& timer : timers_) {
        if (timer->target == target) timer->cancelled = true;
    }
    for (auto& entry : updates_) {
        if (entry->target == target) entry->cancelled = true;
    }
    paused_.erase(target);
    purgeCancelled();
}

void Scheduler::unscheduleAll() {
    for (auto& timer : timers_)
        timer->cancelled = true;
    for (auto& entry : updates_)
        entry->cancelled = true;
    paused_.clear();
    purgeCancelled();
}

void Scheduler::pauseTarget(void* target) {
    paused_.insert(target);
}

void Scheduler::resumeTarget(void* target) {
    paused_.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return paused_.count(target) > 0;
}

std::set<void*> Scheduler::pauseAllTargets() {
    std::set<void*> running;
    for (auto& timer : timers_) {
        if (!timer->cancelled && !isTargetPaused(timer->target)) running.insert(timer->target);
    }
    for (auto& entry : updates_) {
        if (!entry->cancelled && !isTargetPaused(entry->target)) running.insert(entry->target);
    }
    if (actionManager_ && !isTargetPaused(actionManager_)) running.insert(actionManager_);
    for (void* target : running)
        paused_.insert(target);
    return running;
}

void Scheduler::resumeTargets(const std::set<void*>& targets) {
    for (void* target : targets)
        paused_.erase(target);
}

// Actions tick first, so an action started by a timer or an update this frame takes its first
// step on the next frame, like one started from input.
void Scheduler::update(float dt) {
    if (actionManager_ && !isTargetPaused(actionManager_)) actionManager_->update(dt);
    updating_ = true;
    runTimers(dt);
    runUpdates(dt);
    updating_ = false;
    purgeCancelled();
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    for (auto& timer : timers_) {
        if (!timer->cancelled && timer->target == target && timer->key == key) {
            return timer.get();
        }
    }
    return nullptr;
}

// A timer catches up: when dt spans several intervals it fires once per interval reached.
void Scheduler::runTimers(float dt) {
    // Timers scheduled by a callback start on the next frame: run a snapshot.
    std::vector<std::shared_ptr<Timer>> snapshot = timers_;
    for (auto& timer : snapshot) {
        if (timer->cancelled || isTargetPaused(timer->target)) continue;
        timer->elapsed += dt;
        auto fire = [&](float time) {
            // Keep the callable alive even if the callback unschedules its own timer.
            Callback callback = timer->callback;
            ++timer->timesExecuted;
            if (timer->exhausted()) timer->cancelled = true;
            callback(time);
        };
        if (timer->useDelay) {
            // Steps of 1/60 s do not add up to whole seconds exactly: due at 1.0 s is frame 60.
            if (timer->elapsed < timer->delay - kTimeEpsilon) continue;
            timer->elapsed -= timer->delay;
            timer->useDelay = false;
            fire(timer->delay);
        }
        float interval = std::max(timer->interval, 0.0f);
        while (!timer->cancelled && !isTargetPaused(timer->target) &&
               timer->elapsed >= interval - kTimeEpsilon) {
            if (interval == 0) {
                // An interval of 0 runs once a frame, never more.
                timer->elapsed = 0;
                fire(dt);
                break;
            }
            timer->elapsed -= interval;
            fire(interval);
        }
    }
}

void Scheduler::runUpdates(float dt) {
    std::vector<std::shared_ptr<UpdateEntry>> snapshot = updates_;
    for (auto& entry : snapshot) {
        if (entry->cancelled || isTargetPaused(entry->target)) continue;
        Callback callback = entry->callback;
        callback(dt);
    }
}

void Scheduler::purgeCancelled() {
    if (updating_) return;  // the running loop holds snapshots; purge once it is done
    std::erase_if(timers_, [](const auto& t) { return t->cancelled; });
    std::erase_if(updates_, [](const auto& e) { return e->cancelled; });
}

}  // namespace engine
