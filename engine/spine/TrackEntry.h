#pragma once
// One animation playing (or queued) on a track of an AnimationState. Handed out so callers can
// read its progress; the state owns its timing.

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class AnimationClip;

class TrackEntry : public Object {
  public:
    TrackEntry(int track, const AnimationClip& clip, bool loop, float delay);

    int trackIndex() const { return track_; }
    const std::string& animationName() const { return name_; }
    bool isLoop() const { return loop_; }
    float duration() const { return duration_; }
    float trackTime() const { return float(time_); }  // seconds played; negative while delayed
    float delay() const { return delay_; }
    int completedLoops() const { return loops_; }
    bool isComplete() const { return loops_ > 0; }

  private:
    friend class AnimationState;
    const AnimationClip* clip_;  // valid while the state that made the entry lives
    std::string name_;
    int track_;
    bool loop_;
    float duration_;
    float delay_;
    double time_ = 0;  // double: a loop left running for days keeps its frame accuracy
    int loops_ = 0;
    bool finished_ = false;  // a one-shot that reached its end: leaves the track after apply()
};

}  // namespace engine
