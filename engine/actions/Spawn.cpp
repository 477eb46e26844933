/*
 * Drives several actions from one clock. Each update turns the overall progress into seconds and
 * hands each unfinished part its own fraction; finished_ runs parallel to parts_ and keeps an
 * ended part from being updated or stopped again.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<Ref<FiniteTimeAction>> withoutNulls(std::vector<Ref<FiniteTimeAction>> actions) {
    std::erase_if(actions, [](const Ref<FiniteTimeAction>& a) { return !a; });
    return actions;
}

float longestDuration(const std::vector<Ref<FiniteTimeAction>>& actions) {
    float longest = 0;
    for (const auto& a : actions)
        longest = std::max(longest, a ? a->getDuration() : 0.0f);
    return longest;
}

}  // namespace

Ref<Spawn> Spawn::create(std::vector<Ref<FiniteTimeAction>> actions) {
    return make<Spawn>(std::move(actions));
}

// The base is initialised before parts_, so the durations are read before the vector is moved
// from, with nulls still in it.
Spawn::Spawn(std::vector<Ref<FiniteTimeAction>> actions)
    : ActionInterval(longestDuration(actions)), parts_(withoutNulls(std::move(actions))) {}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(parts_.size(), false);
    for (auto& part : parts_) {
        if (!target_) return;
        part->startWithTarget(target_);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (!finished_[i]) parts_[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::detach() {
    for (auto& part : parts_)
        part->detach();
    ActionInterval::detach();
}

void Spawn::update(float t) {
    const bool finishing = t >= 1;
    const float time = std::clamp(t, 0.0f, 1.0f) * duration_;
    for (size_t i = 0; i < parts_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction& part = *parts_[i];
        // With parts of 1 s and 2 s, t = 0.25 is 0.5 s: they get 0.5 and 0.25. A zero-length part
        // fails this test, which avoids dividing by zero.
        if (!finishing && time < part.getDuration() - kTimeEpsilon) {
            part.update(time / part.getDuration());
            continue;
        }
        // Set before the calls below, so a stop() made from within them doesn't stop this part
        // again.
        finished_[i] = true;
        part.update(1);
        if (target_) part.stop();
    }
}

}  // namespace engine
