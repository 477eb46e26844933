#pragma once
// An audio backend without a device. It keeps every facility call as an AudioEntry and models
// what a device would do: which sounds play, are paused or stopped, and whether music plays.
// Sounds never end by themselves; finishSound() lets a test end one as if it had run out.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecorderAudioBackend : public AudioBackend {
  public:
    const std::vector<AudioEntry>& entries() const { return entries_; }  // in call order
    void clear() { entries_.clear(); }  // forgets the log, keeps the playing state
    void finishSound(int id);           // a playing or paused sound ends by itself
    bool isAnythingPlaying() const;     // music or any sound playing (not paused)
    const std::string& musicPath() const { return musicPath_; }  // last music started
    float musicVolume() const { return musicVolume_; }
    float soundVolume(int id) const;  // 0 for unknown ids

    int playSound(const std::string& path, bool loop, float volume, float pan) override;
    void stopSound(int id) override;
    void pauseSound(int id) override;
    void resumeSound(int id) override;
    void setSoundVolume(int id, float volume) override;
    SoundState soundState(int id) override;
    std::vector<int> takeFinishedSounds() override;
    void preloadSound(const std::string& path) override;
    void unloadSound(const std::string& path) override;

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() override { return musicState_ == SoundState::Playing; }
    void setMusicVolume(float volume) override { musicVolume_ = volume; }
    void preloadMusic(const std::string& path) override;

    void record(const AudioEntry& entry) override { entries_.push_back(entry); }

  private:
    struct Sound {
        std::string path;
        float volume = 1.0f;
        SoundState state = SoundState::Playing;
    };
    Sound* find(int id);

    std::vector<AudioEntry> entries_;
    std::map<int, Sound> sounds_;  // sounds not stopped yet
    std::vector<int> finished_;
    int nextId_ = 1;
    std::string musicPath_;
    SoundState musicState_ = SoundState::Stopped;
    float musicVolume_ = 1.0f;
};

}  // namespace engine
