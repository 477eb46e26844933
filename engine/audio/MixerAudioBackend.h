#pragma once
// The real audio device through SDL2_mixer: music as a Mix_Music stream, every sound on a
// mixer channel. MP3 and WAV. A file that cannot be loaded is logged once and stays silent.
// Only one can be open at a time (the device is process-wide).

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerAudioBackend : public AudioBackend {
    struct Key {  // only open() can make one
        explicit Key() = default;
    };

  public:
    // Sample frames per device buffer. A sound starts in the buffer after its play call and
    // is heard once that buffer plays out: this sets most of the delay from a touch to its sound.
    static constexpr int kBufferFrames = 256;

    // Opens the device; null with the reason in *error when it cannot.
    static std::unique_ptr<MixerAudioBackend> open(std::string* error);
    explicit MixerAudioBackend(Key) {}
    ~MixerAudioBackend() override;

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
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const;
    };
    struct Sound {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        SoundState state = SoundState::Playing;
    };

    Mix_Chunk* chunk(const std::string& path);  // loaded once, null if it cannot be
    Mix_Music* music(const std::string& path);
    void collectEndedSounds();
    void endSound(int id, bool byItself);
    Sound* find(int id);
    void logLoadFailureOnce(const std::string& path);

    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
    std::map<std::string, std::unique_ptr<Mix_Music, MusicDeleter>> musics_;
    std::set<std::string> failedPaths_;
    std::map<int, Sound> sounds_;    // sounds not ended yet
    std::vector<int> channelOwner_;  // id of the sound on each channel, 0 when free
    std::vector<int> finished_;
    int nextId_ = 1;
};

}  // namespace engine
