#pragma once
// The background-music-and-effects player: one music stream with its volume, and short effects
// with a shared effects volume (an effect plays at gain x effects volume). A singleton:
// end() shuts it down (music and its effects stop), and getInstance() then makes a fresh one
// with both volumes back at 1. Main thread only.

#include <map>
#include <string>

namespace engine {

class MusicEffectsPlayer {
    struct Key {  // only getInstance() can make a player
        explicit Key() = default;
    };

  public:
    static MusicEffectsPlayer* getInstance();
    static void end();

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);  // replaces the current
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();     // only a paused music resumes
    bool isBackgroundMusicPlaying();  // false while paused
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);  // clamped to 0..1

    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);  // clamped to 0..1; applies to playing effects too
    // Returns the effect's id, 0 if it could not play. Pitch is accepted but not applied.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);

    MusicEffectsPlayer(const MusicEffectsPlayer&) = delete;
    MusicEffectsPlayer& operator=(const MusicEffectsPlayer&) = delete;
    explicit MusicEffectsPlayer(Key);

  private:
    void forgetEndedEffects();
    void silence();  // stops the music and every effect without reporting

    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::map<int, float> effectGains_;  // this player's effects by backend id
};

}  // namespace engine
