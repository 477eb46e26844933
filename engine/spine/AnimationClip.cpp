/*
 * Gathers timelines into a clip and plays them in insertion order.
 */
#include "engine/spine/AnimationClip.h"

#include <algorithm>

namespace engine {

void AnimationClip::addTimeline(Timeline timeline) {
    // Must come before the move below gives the timeline away.
    duration_ = std::max(duration_, timeline.duration());
    timelines_.push_back(std::move(timeline));
}

void AnimationClip::apply(Skeleton& skeleton, float time) const {
    for (const Timeline& timeline : timelines_)
        timeline.apply(skeleton, time);
}

}  // namespace engine
