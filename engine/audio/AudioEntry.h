#pragma once
// One call of an audio facility as the trace and the tests see it.

#include <string>

namespace engine {

struct AudioEntry {
    std::string facility;  // "engine" (AudioEngine), "music" or "effect" (MusicEffectsPlayer)
    std::string op;        // play, stop, pause, resume, stopAll, pauseAll, resumeAll, preload, end
                           // or "volume" for a change of the music or effects volume
    std::string file;      // as the caller named it; empty where no file applies
    bool loop = false;     // play only
    float volume = 1.0f;   // play: the sound's volume; "volume": the new facility volume
    int id = -1;           // the sound's id where one applies (the new id for play)

    bool isVolumeChange() const { return op == "volume"; }
    bool operator==(const AudioEntry&) const = default;
};

}  // namespace engine
