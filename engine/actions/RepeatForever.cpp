#include "engine/actions/RepeatForever.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kMaxCatchUpRuns = 100;
}  // namespace

Ref<RepeatForever> RepeatForever::create(Ref<ActionInterval> action) {
    return make<RepeatForever>(std::move(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

void RepeatForever::detach() {
    if (inner_) inner_->detach();
    Action::detach();
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    inner_->step(dt);
    // A step longer than a run completes every run it spans, so calls fire the right number
    // of times; beyond kMaxCatchUpRuns (a long stall) whole runs are dropped.
    while (target_ && inner_->isDone()) {
        const float duration = inner_->getDuration();
        float overshoot = std::max(0.0f, inner_->getElapsed() - duration);
        inner_->stop();
        inner_->startWithTarget(target_);
        // A run without duration repeats once per step rather than endlessly in one.
        if (duration <= kTimeEpsilon) return;
        if (overshoot > duration * kMaxCatchUpRuns) overshoot = std::fmod(overshoot, duration);
        if (overshoot <= 0) return;
        inner_->step(overshoot);
    }
}

}  // namespace engine
