#pragma once
// The audio device behind both facilities (MusicEffectsPlayer and AudioEngine). A backend
// plays sounds on channels and one music stream; the facilities keep their own bookkeeping
// (which ids are theirs, volumes, callbacks), so a backend stays a plain device.
// Two backends: RecorderAudioBackend (no device, for tests and the trace) and
// MixerAudioBackend (SDL2_mixer). All calls come from the main thread.

#include <string>
#include <vector>

#include "engine/audio/AudioEntry.h"

namespace engine {

enum class SoundState { Stopped, Playing, Paused };

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Sounds on channels. Ids start at 1, are never reused, and -1 means "not played".
    virtual int playSound(const std::string& path, bool loop, float volume, float pan) = 0;
    virtual void stopSound(int id) = 0;
    virtual void pauseSound(int id) = 0;
    virtual void resumeSound(int id) = 0;
    virtual void setSoundVolume(int id, float volume) = 0;  // 0..1
    virtual SoundState soundState(int id) = 0;              // unknown ids are Stopped
    virtual std::vector<int> takeFinishedSounds() = 0;      // ended by themselves since last call
    virtual void preloadSound(const std::string& path) = 0;
    virtual void unloadSound(const std::string& path) = 0;  // stops the sounds playing it

    // The single music stream.
    virtual void playMusic(const std::string& path, bool loop) = 0;  // replaces the current one
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;                 // only a paused music resumes
    virtual bool isMusicPlaying() = 0;              // playing and not paused
    virtual void setMusicVolume(float volume) = 0;  // 0..1
    virtual void preloadMusic(const std::string& path) = 0;

    // Every facility call, after it was carried out; the recorder keeps them, devices ignore them.
    virtual void record(const AudioEntry& /*entry*/) {}
};

}  // namespace engine
