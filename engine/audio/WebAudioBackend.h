#pragma once
// The browser's audio device through Web Audio: every sound and the music are buffer sources
// with their own gain (and pan), decoded by the browser from the file's bytes (MP3, WAV),
// once per path. A file that cannot be read is logged once and stays silent.
//
// Browsers hold the audio back until the first user gesture: the page resumes its context on
// the first touch, click or key. Nothing is lost before it: the music and looping sounds begin
// then, and a one-shot sound still within its length plays the rest of it; one that would have
// ended meanwhile is reported finished at its time, so callbacks waiting for it still run.
// A sound played before its file is decoded starts once it is. Main thread only.

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class WebAudioBackend : public AudioBackend {
  public:
    WebAudioBackend();
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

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
    bool isMusicPlaying() override;
    void setMusicVolume(float volume) override;
    void preloadMusic(const std::string& path) override;

  private:
    enum Kind { Sounds = 0, Music = 1 };  // the page keeps one buffer cache of each
    struct Sound {
        std::string path;
        SoundState state = SoundState::Playing;
    };

    bool load(Kind kind, const std::string& path);  // hands the bytes to the page once
    void collectEndedSounds();

    std::set<std::string> loaded_[2];  // by kind: paths whose bytes the page has
    std::set<std::string> failedPaths_;
    std::unordered_map<int, Sound> sounds_;  // not ended yet
    std::vector<int> finished_;
    int nextId_ = 1;
};

}  // namespace engine
