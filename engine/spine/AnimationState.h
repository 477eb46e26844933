#pragma once
// Plays animations on numbered tracks and poses a skeleton with them. Tracks apply in index
// order, so a higher track overrides what a lower one set for the same bone or slot.
//
// A looping animation plays until replaced or cleared; a one-shot one holds its last frame for
// one apply() and then leaves its track (the next queued entry, if any, takes over).
// The completion listener is called each time an animation finishes a loop (once for a
// one-shot), the end listener when an entry leaves its track (finished, replaced, cleared).
// Listeners are called at the end of apply(), after the pose of that frame is set: a listener
// may reset the pose, clear tracks or start animations, and nothing it does is overwritten by
// the frame that called it.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonData.h"
#include "engine/spine/TrackEntry.h"

namespace engine {

class AnimationState {
  public:
    using CompleteListener = std::function<void(int trackIndex, int loopCount)>;
    using EndListener = std::function<void(int trackIndex)>;
    static constexpr int kMaxTracks = 64;

    explicit AnimationState(Ref<SkeletonData> data);

    // Replaces what plays on the track (and its queue). An unknown name or a track outside
    // 0..kMaxTracks-1 is logged and ignored: the track keeps playing, the result is null.
    Ref<TrackEntry> setAnimation(int track, std::string_view name, bool loop);
    // Queues after the last entry of the track: it starts `delay` seconds after that entry
    // started, or, with a delay of 0 or less, at that entry's end plus the delay. On an empty
    // track it starts after `delay` seconds.
    Ref<TrackEntry> addAnimation(int track, std::string_view name, bool loop, float delay = 0);
    void clearTrack(int track);
    void clearTracks();
    Ref<TrackEntry> getCurrent(int track) const;  // null when the track is empty

    void update(float dt);  // advances every track; 0 is allowed
    void apply(Skeleton& skeleton);

    void setCompleteListener(CompleteListener listener) { onComplete_ = std::move(listener); }
    void setEndListener(EndListener listener) { onEnd_ = std::move(listener); }
    void setTimeScale(float scale) { timeScale_ = scale; }
    float timeScale() const { return timeScale_; }

  private:
    struct Track {
        Ref<TrackEntry> current;
        std::vector<Ref<TrackEntry>> queue;
    };
    struct Event {
        enum class Type { Complete, End } type;
        int track;
        int loopCount;
    };

    const AnimationClip* findOrLog(int track, std::string_view name) const;
    Track* trackOrNull(int track);
    void advance(Track& track, float dt);
    void startNextIfDue(Track& track);
    void countLoops(TrackEntry& entry);
    void removeFinished();
    void endEntry(Track& track);
    void deliverEvents();

    Ref<SkeletonData> data_;
    std::vector<Track> tracks_;
    std::vector<Event> events_;
    bool delivering_ = false;
    CompleteListener onComplete_;
    EndListener onEnd_;
    float timeScale_ = 1;
};

}  // namespace engine
