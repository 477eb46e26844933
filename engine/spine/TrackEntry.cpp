/*
 * Copies the clip's name and duration at construction and keeps a pointer to the clip itself.
 */
#include "engine/spine/TrackEntry.h"

#include "engine/spine/AnimationClip.h"

namespace engine {

TrackEntry::TrackEntry(int track, const AnimationClip& clip, bool loop, float delay)
    : clip_(&clip),
      name_(clip.name()),
      track_(track),
      loop_(loop),
      duration_(clip.duration()),
      delay_(delay) {}

}  // namespace engine
