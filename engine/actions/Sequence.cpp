/*
 * Converts progress to time and walks through the parts, using ends_ to find where each one
 * finishes. A part goes through start, updates, a final update(1) and stop, and one call may take
 * several parts through this. current_ and currentStarted_ carry the place between calls.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<Ref<FiniteTimeAction>> withoutNulls(std::vector<Ref<FiniteTimeAction>> actions) {
    std::erase_if(actions, [](const Ref<FiniteTimeAction>& a) { return !a; });
    return actions;
}

float sumOfDurations(const std::vector<Ref<FiniteTimeAction>>& actions) {
    float sum = 0;
    // Runs on the list before the nulls are taken out, hence the test.
    for (const auto& a : actions)
        sum += a ? a->getDuration() : 0;
    return sum;
}

}  // namespace

Ref<Sequence> Sequence::create(std::vector<Ref<FiniteTimeAction>> actions) {
    return make<Sequence>(std::move(actions));
}

// The base is initialised first, so the durations are summed before the list is moved away.
Sequence::Sequence(std::vector<Ref<FiniteTimeAction>> actions)
    : ActionInterval(sumOfDurations(actions)), parts_(withoutNulls(std::move(actions))) {
    // Durations 1, 0 and 2 give ends 1, 1 and 3.
    float end = 0;
    for (const auto& part : parts_)
        ends_.push_back(end += part->getDuration());
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only a part that was started and not yet finished is stopped.
    if (currentStarted_ && current_ < parts_.size()) parts_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::detach() {
    for (auto& part : parts_)
        part->detach();
    ActionInterval::detach();
}

void Sequence::update(float t) {
    const bool finishing = t >= 1;
    const float time = std::clamp(t, 0.0f, 1.0f) * duration_;
    // Every check of target_ below: a part may have removed or destroyed the target, which
    // detaches this sequence; nothing may touch the target after that.
    while (target_ && current_ < parts_.size()) {
        FiniteTimeAction& part = *parts_[current_];
        if (!currentStarted_) {
            part.startWithTarget(target_);
            currentStarted_ = true;
            // Goes round again to recheck target_, since starting a part may have cleared it.
            continue;
        }
        // At t >= 1 all remaining parts are finished, whatever rounding left in the times.
        if (!finishing && time < ends_[current_] - kTimeEpsilon) {
            float start = ends_[current_] - part.getDuration();
            // With parts of 1 and 2 seconds, t = 0.5 is time 1.5 and the second part gets 0.25.
            // The maximum covers a part begun slightly early because the one before ended within
            // kTimeEpsilon.
            part.update(std::max(0.0f, (time - start) / part.getDuration()));
            return;
        }
        part.update(1);
        if (!target_) return;
        part.stop();
        ++current_;
        currentStarted_ = false;
    }
}

}  // namespace engine
