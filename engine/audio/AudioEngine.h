#pragma once
// The audio engine facility: plays a file and returns its id, with per-sound volume, state and
// a callback when the sound ends by itself. Independent of the music and effects volumes.
// Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioEngine {
  public:
    static constexpr int kInvalidId = -1;
    using FinishCallback = std::function<void(int id, const std::string& file)>;

    // Returns the sound's id (>= 0), or -1 when it cannot play.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    static void stop(int id);
    static void pause(int id);
    static void resume(int id);
    static void stopAll();
    static void pauseAll();                       // pauses the sounds that play now
    static void resumeAll();                      // resumes every paused sound
    static void setVolume(int id, float volume);  // clamped to 0..1
    static float getVolume(int id);               // 0 for unknown ids
    static SoundState getState(int id);           // Stopped for unknown or ended ids
    static void setFinishCallback(int id, FinishCallback callback);  // not called on stop()
    static void preload(const std::string& file);
    static void end();  // stops everything and forgets every callback; usable again afterwards

    static void onSoundsFinished(const std::vector<int>& ids);  // from Audio::update()
};

}  // namespace engine
