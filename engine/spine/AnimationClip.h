#pragma once
// One named animation of a skeleton: timelines over its bones and slots. Its duration is the
// time of its last key.

#include <string>
#include <vector>

#include "engine/spine/Timeline.h"

namespace engine {

class Skeleton;

class AnimationClip {
  public:
    explicit AnimationClip(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    const std::vector<Timeline>& timelines() const { return timelines_; }
    void addTimeline(Timeline timeline);

    // Poses the skeleton at `time` seconds (0..duration); bones and slots without a timeline
    // keep their current pose.
    void apply(Skeleton& skeleton, float time) const;

  private:
    std::string name_;
    float duration_ = 0;
    std::vector<Timeline> timelines_;
};

}  // namespace engine
