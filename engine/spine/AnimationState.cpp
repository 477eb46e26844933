/*
 * Turns elapsed time into poses and listener calls. Entries sit on tracks: update() moves the
 * current entries' time forward, counts finished loops and lets due queued entries take over,
 * while apply() poses the skeleton from those times. What listeners should hear is pushed to one
 * shared event list on the way and handed out at the end of apply(), so changes made between
 * frames are reported with the next apply().
 */
#include "engine/spine/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/spine/AnimationClip.h"

namespace engine {

namespace {

// A very short loop under a long step would otherwise report millions of completions.
constexpr int kMaxCompletionsPerUpdate = 100;

}  // namespace

AnimationState::AnimationState(Ref<SkeletonData> data) : data_(std::move(data)) {}

// A non-null result also means the track is in range, so callers may then dereference
// trackOrNull() unchecked.
const AnimationClip* AnimationState::findOrLog(int track, std::string_view name) const {
    if (track < 0 || track >= kMaxTracks) {
        log("AnimationState: track %d out of range, animation '%.*s' ignored", track,
            static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    const AnimationClip* clip = data_ ? data_->findAnimation(name) : nullptr;
    if (!clip) {
        log("AnimationState: no animation '%.*s', ignored", static_cast<int>(name.size()),
            name.data());
    }
    return clip;
}

AnimationState::Track* AnimationState::trackOrNull(int track) {
    if (track < 0 || track >= kMaxTracks) return nullptr;
    // Tracks appear on first use. Growing the vector can move the others, so a Track reference
    // must not be kept across this call.
    if (track >= static_cast<int>(tracks_.size())) tracks_.resize(track + 1);
    return &tracks_[track];
}

Ref<TrackEntry> AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    const AnimationClip* clip = findOrLog(track, name);
    if (!clip) return nullptr;
    Track& slot = *trackOrNull(track);
    endEntry(slot);
    // Only the playing entry gets an End event; queued ones that never started are dropped
    // silently.
    slot.queue.clear();
    slot.current = make<TrackEntry>(track, *clip, loop, 0.0f);
    return slot.current;
}

Ref<TrackEntry> AnimationState::addAnimation(int track, std::string_view name, bool loop,
                                             float delay) {
    const AnimationClip* clip = findOrLog(track, name);
    if (!clip) return nullptr;
    Track& slot = *trackOrNull(track);
    TrackEntry* last = slot.queue.empty() ? slot.current.get() : slot.queue.back().get();
    if (!last) {
        slot.current = make<TrackEntry>(track, *clip, loop, std::max(delay, 0.0f));
        // Negative time is the wait: with a delay of 2 the entry starts at -2, and apply() skips
        // it until update() brings it to 0.
        slot.current->time_ = -slot.current->delay_;
        return slot.current;
    }
    // Measured from the start of the entry it follows.
    float start = delay > 0 ? delay : std::max(last->duration_ + delay, 0.0f);
    // After a 2 second entry, a delay of -0.5 gives a start of 1.5 and -3 gives 0. A looping entry
    // counts as one pass long here.
    Ref<TrackEntry> entry = make<TrackEntry>(track, *clip, loop, start);
    slot.queue.push_back(entry);
    return entry;
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    endEntry(tracks_[track]);
    tracks_[track].queue.clear();
}

void AnimationState::clearTracks() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i)
        clearTrack(i);
}

Ref<TrackEntry> AnimationState::getCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[track].current;
}

void AnimationState::update(float dt) {
    // A negative product becomes 0, so entries do not run backwards.
    float scaled = std::max(dt * timeScale_, 0.0f);
    for (Track& track : tracks_)
        advance(track, scaled);
}

void AnimationState::advance(Track& track, float dt) {
    if (!track.current) return;
    TrackEntry& entry = *track.current;
    entry.time_ += dt;
    // Loops are counted before the handover, so an entry's last Complete comes ahead of its End. A
    // finished one-shot keeps gaining time, which lets a queued entry with a longer delay still
    // come due.
    if (!entry.finished_ && entry.time_ >= 0) countLoops(entry);
    startNextIfDue(track);
}

void AnimationState::startNextIfDue(Track& track) {
    // Repeats because one long step can pass several short entries.
    while (track.current && !track.queue.empty() &&
           track.current->time_ >= track.queue.front()->delay_) {
        // The overshoot carries over: if the next entry was due at 2 and the time is 2.1, it
        // starts at 0.1, whatever the frame length.
        double carried = track.current->time_ - track.queue.front()->delay_;
        endEntry(track);
        track.current = track.queue.front();
        track.queue.erase(track.queue.begin());
        track.current->time_ = carried;
        countLoops(*track.current);
    }
}

void AnimationState::countLoops(TrackEntry& entry) {
    float duration = entry.duration_;
    if (!entry.loop_ || duration <= 0) {
        // One-shots, and loops of an empty animation, complete once.
        if (entry.loops_ == 0 && entry.time_ >= duration) {
            // Also the guard against reporting twice. A zero-length loop is not marked finished
            // and so stays on its track.
            entry.loops_ = 1;
            entry.finished_ = !entry.loop_;
            events_.push_back({Event::Type::Complete, entry.track_, 1});
        }
        return;
    }
    // With a duration of 0.5 and a time of 1.7 this is 3; if loops_ was 1, completions 2 and 3 are
    // reported.
    double completed = std::floor(entry.time_ / double(duration));
    int reported = 0;
    while (entry.loops_ < completed && reported < kMaxCompletionsPerUpdate) {
        ++entry.loops_;
        ++reported;
        events_.push_back({Event::Type::Complete, entry.track_, entry.loops_});
    }
    // Past the cap the count jumps ahead without events, so the backlog does not spill into later
    // updates. The 1e9 limit keeps the cast inside int.
    if (entry.loops_ < completed) entry.loops_ = static_cast<int>(std::min(completed, 1e9));
}

void AnimationState::apply(Skeleton& skeleton) {
    for (Track& track : tracks_) {
        if (!track.current || track.current->time_ < 0) continue;
        const TrackEntry& entry = *track.current;
        double time = entry.time_;
        if (entry.loop_) {
            // Wraps 2.5 in a 2 second loop to 0.5. A zero duration would make fmod return NaN.
            time = entry.duration_ > 0 ? std::fmod(time, double(entry.duration_)) : 0;
        } else {
            time = std::min(time, double(entry.duration_));
        }
        entry.clip_->apply(skeleton, static_cast<float>(time));
    }
    // After posing, so a one-shot that just ended still shows its last frame; before delivery, so
    // its End goes out in this same call.
    removeFinished();
    deliverEvents();
}

void AnimationState::removeFinished() {
    for (Track& track : tracks_) {
        // With a queue waiting, a finished entry stays and holds its last frame until the next one
        // is due.
        if (track.current && track.current->finished_ && track.queue.empty()) endEntry(track);
    }
}

void AnimationState::endEntry(Track& track) {
    if (!track.current) return;
    events_.push_back({Event::Type::End, track.current->track_, track.current->loops_});
    track.current.reset();
}

void AnimationState::deliverEvents() {
    if (delivering_) return;  // a listener's own changes are delivered by the loop below
    delivering_ = true;
    // Listeners may add events (by clearing or replacing tracks): index, do not iterate.
    for (size_t i = 0; i < events_.size(); ++i) {
        // Copied, because a listener that adds events can make the vector reallocate.
        Event event = events_[i];
        if (event.type == Event::Type::Complete && onComplete_) {
            onComplete_(event.track, event.loopCount);
        } else if (event.type == Event::Type::End && onEnd_) {
            onEnd_(event.track);
        }
    }
    events_.clear();
    delivering_ = false;
}

}  // namespace engine
