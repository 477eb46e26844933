/*
 * Maps elapsed time to a frame index and sets that frame on the target sprite. A finite animation
 * takes the usual interval path, from step() through update() to showFrameAt(); an endless one
 * keeps its own wrapped clock in step() and ignores update(). shownFrame_ remembers the last index
 * set, so the sprite is touched only when the index changes or has been reset.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// A loop count of 0 plays once; three loops of 0.5 s last 1.5 s.
float totalDuration(const Animation* animation) {
    if (!animation) return 0;
    if (animation->getLoops() < 0) return std::numeric_limits<float>::infinity();
    return animation->getDuration() * std::max(1, animation->getLoops());
}

}  // namespace

Ref<Animate> Animate::create(Ref<Animation> animation) {
    if (!animation) log("Animate: no animation given");
    return make<Animate>(std::move(animation));
}

Animate::Animate(Ref<Animation> animation)
    : ActionInterval(totalDuration(animation.get())), animation_(std::move(animation)) {
    if (animation_) {
        loopDuration_ = animation_->getDuration();
        loops_ = animation_->getLoops() < 0 ? -1 : std::max(1, animation_->getLoops());
    }
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index equals -1, so the first frame is set even when the same action is run again.
    shownFrame_ = -1;
    originalFrame_ = nullptr;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) {
        log("Animate: the target is not a sprite");
        return;
    }
    if (animation_ && animation_->getRestoreOriginalFrame()) {
        originalFrame_ = sprite->getSpriteFrame();
    }
}

void Animate::stop() {
    // Needs target_, so the base stop(), which clears it, comes last. detach() does not come
    // through here, so a removed action leaves the current frame showing.
    if (auto* sprite = dynamic_cast<Sprite*>(target_); sprite && originalFrame_) {
        sprite->setSpriteFrame(originalFrame_.get());
    }
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

bool Animate::isDone() const {
    return !playsForever() && ActionInterval::isDone();
}

void Animate::step(float dt) {
    if (!playsForever()) {
        ActionInterval::step(dt);
        return;
    }
    elapsed_ += std::max(0.0f, dt);
    // Keep the clock within one loop so float precision does not wear off over long runs.
    if (loopDuration_ > 0 && elapsed_ >= loopDuration_) {
        // With a loop of 0.8 s, 0.85 becomes 0.05, so the overshoot carries into the next loop.
        elapsed_ = std::fmod(elapsed_, loopDuration_);
        shownFrame_ = -1;
    }
    showFrameAt(static_cast<float>(elapsed_));
}

void Animate::update(float t) {
    if (playsForever()) return;  // driven by step()
    showFrameAt(t >= 1 ? duration_ : std::max(0.0f, t) * duration_);
}

void Animate::showFrameAt(float time) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->getFrames().empty()) return;
    const auto& frames = animation_->getFrames();
    const int last = static_cast<int>(frames.size()) - 1;
    int index = last;
    // Without this check the exact end would count as the start of another loop and show frame 0
    // instead of the last.
    bool finished = !playsForever() && time >= duration_ - kTimeEpsilon;
    if (!finished && loopDuration_ > 0) {
        // Times within kTimeEpsilon of a boundary belong to the frame that starts there.
        float loop = std::floor((time + kTimeEpsilon) / loopDuration_);
        // With a 0.4 s loop and a 0.1 s delay, time 0.95 is in loop 2 at 0.15, which gives frame
        // 1. Just before a boundary the tolerance already picks the next loop, so the difference
        // can be slightly negative and is raised to 0.
        float inLoop = std::max(0.0f, time - loop * loopDuration_);
        float delay = animation_->getDelayPerUnit();
        index = delay > 0 ? static_cast<int>((inLoop + kTimeEpsilon) / delay) : last;
        index = std::clamp(index, 0, last);
    }
    if (index == shownFrame_) return;
    shownFrame_ = index;
    sprite->setSpriteFrame(frames[index].get());
}

}  // namespace engine
