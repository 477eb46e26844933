/*
 * Maps its own progress to time, and from that to progress within the current run of the inner
 * action. One update may finish several runs, each with its final update, stop and restart in that
 * order.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

namespace engine {

Ref<Repeat> Repeat::create(Ref<FiniteTimeAction> action, unsigned times) {
    return make<Repeat>(std::move(action), times);
}

// times_ tests inner_ because action has been moved from by then; this relies on inner_ being
// declared first. Without an action there are 0 runs, which also keeps the other methods off the
// null pointer.
Repeat::Repeat(Ref<FiniteTimeAction> action, unsigned times)
    : ActionInterval(action ? action->getDuration() * times : 0),
      inner_(std::move(action)),
      times_(inner_ ? times : 0) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last run update has already stopped the inner action, so it is not stopped twice.
    if (completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::detach() {
    if (inner_) inner_->detach();
    ActionInterval::detach();
}

void Repeat::update(float t) {
    const bool finishing = t >= 1;
    const float time = std::clamp(t, 0.0f, 1.0f) * duration_;
    const float innerDuration = inner_ ? inner_->getDuration() : 0;
    // Checks of target_: the inner action may have removed or destroyed the target.
    while (target_ && completed_ < times_) {
        float runEnd = (completed_ + 1) * innerDuration;
        if (!finishing && time < runEnd - kTimeEpsilon) {
            // With a 2 second action run 3 times, t = 0.5 is time 3: the first run is complete and
            // the second gets (3 - 2) / 2 = 0.5.
            inner_->update(std::max(0.0f, (time - completed_ * innerDuration) / innerDuration));
            return;
        }
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        // The last run is not followed by a restart.
        if (++completed_ < times_) inner_->startWithTarget(target_);
    }
}

}  // namespace engine
