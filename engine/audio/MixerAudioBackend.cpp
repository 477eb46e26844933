/*
 * Plays sounds on SDL2_mixer channels and music on its single stream, translating between lasting
 * sound ids and reused channel numbers. sounds_ leads from id to channel and channelOwner_ back
 * again; endSound() updates both. Polling the channels finds sounds that ended by themselves, and
 * their ids wait in finished_ until takeFinishedSounds() hands them out. Loaded files are owned by
 * the two maps keyed by path, and other code here only borrows the pointers.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 32;

int mixerVolume(float volume) {
    // Rounds to the nearest step of the mixer's 0..128 scale: 0.7 * 128 = 89.6 gives 90.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Pan -1 (left) .. 1 (right); the far side is attenuated, the near side stays full.
void applyPan(int channel, float pan) {
    // Pan must already lie within -1..1, since beyond that the result would be negative and not
    // fit a Uint8. Pan 0.5 gives left 128 (127.5 rounded) and right 255.
    auto side = [](float attenuation) {
        return static_cast<Uint8>(std::lround(255.0f * (1.0f - attenuation)));
    };
    Uint8 left = side(std::max(pan, 0.0f));
    Uint8 right = side(std::max(-pan, 0.0f));
    Mix_SetPanning(channel, left, right);  // 255/255 removes the effect a reused channel had
}
}  // namespace

void MixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

void MixerAudioBackend::MusicDeleter::operator()(Mix_Music* music) const {
    Mix_FreeMusic(music);
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // Not fatal, as WAV files play without it. Mix_Init() returns a mask of decoders, so the MP3
    // bit is tested.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("audio: MP3 decoding is not available (%s)", Mix_GetError());
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        if (error) *error = Mix_GetError();
        // Undoes the earlier steps in reverse, so a failed open leaves no subsystem reference
        // behind.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    auto backend = std::make_unique<MixerAudioBackend>(Key{});
    // Indexed by channel number, so its size must match the channels allocated. Ids start at 1,
    // which leaves 0 for a free channel.
    backend->channelOwner_.assign(kChannels, 0);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Halt before freeing: a chunk or stream must not be freed while the device reads it.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Cleared by hand because the members' own destructors run after this body, when the mixer
    // would already be closed.
    chunks_.clear();
    musics_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Sounds and music share the set, and paths are not taken out again, so a path is logged once in
// the backend's lifetime.
void MixerAudioBackend::logLoadFailureOnce(const std::string& path) {
    if (failedPaths_.insert(path).second) {
        log("audio: cannot load %s (%s)", path.c_str(), Mix_GetError());
    }
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second.get();
    Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
    if (!loaded) {
        logLoadFailureOnce(path);
        return nullptr;
    }
    // The entry is made only after a successful load, so the map holds no null and a failed path
    // is tried again next time.
    chunks_[path].reset(loaded);
    return loaded;
}

Mix_Music* MixerAudioBackend::music(const std::string& path) {
    auto it = musics_.find(path);
    if (it != musics_.end()) return it->second.get();
    Mix_Music* loaded = Mix_LoadMUS(path.c_str());
    if (!loaded) {
        logLoadFailureOnce(path);
        return nullptr;
    }
    musics_[path].reset(loaded);
    return loaded;
}

MixerAudioBackend::Sound* MixerAudioBackend::find(int id) {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : &it->second;
}

void MixerAudioBackend::endSound(int id, bool byItself) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    int& owner = channelOwner_[static_cast<size_t>(it->second.channel)];
    // Cleared only while this id still holds the channel, so another sound's claim would survive.
    if (owner == id) owner = 0;
    sounds_.erase(it);
    // A sound halted through stopSound() or unloadSound() is not queued, so it does not show up as
    // finished.
    if (byItself) finished_.push_back(id);
}

// Channels are only polled here, on the main thread: the mixer's own "channel finished" hook
// runs on the audio thread, and polling keeps every piece of bookkeeping on one thread.
void MixerAudioBackend::collectEndedSounds() {
    // Collected first, because endSound() erases from the map this loop walks.
    std::vector<int> ended;
    for (const auto& [id, sound] : sounds_) {
        // A paused channel still counts as playing.
        if (!Mix_Playing(sound.channel)) ended.push_back(id);
    }
    for (int id : ended)
        endSound(id, true);
}

int MixerAudioBackend::playSound(const std::string& path, bool loop, float volume, float pan) {
    Mix_Chunk* data = chunk(path);
    if (!data) return -1;
    collectEndedSounds();
    // The last argument counts repeats: 0 plays once, -1 loops without end. Mix_PlayMusic() counts
    // plays instead, hence its 1.
    int channel = Mix_PlayChannel(-1, data, loop ? -1 : 0);
    if (channel < 0) return -1;  // every channel busy
    // Set on every start, because a channel keeps the volume of the sound it carried before.
    Mix_Volume(channel, mixerVolume(volume));
    applyPan(channel, pan);
    // A sound may have ended since the poll above and left its channel to this one.
    if (int previous = channelOwner_[static_cast<size_t>(channel)]) endSound(previous, true);
    int id = nextId_++;
    channelOwner_[static_cast<size_t>(channel)] = id;
    sounds_[id] = Sound{channel, data, SoundState::Playing};
    return id;
}

void MixerAudioBackend::stopSound(int id) {
    if (Sound* s = find(id)) {
        Mix_HaltChannel(s->channel);
        endSound(id, false);
    }
}

void MixerAudioBackend::pauseSound(int id) {
    if (Sound* s = find(id); s && s->state == SoundState::Playing) {
        Mix_Pause(s->channel);
        s->state = SoundState::Paused;
    }
}

void MixerAudioBackend::resumeSound(int id) {
    if (Sound* s = find(id); s && s->state == SoundState::Paused) {
        Mix_Resume(s->channel);
        s->state = SoundState::Playing;
    }
}

void MixerAudioBackend::setSoundVolume(int id, float volume) {
    if (Sound* s = find(id)) Mix_Volume(s->channel, mixerVolume(volume));
}

SoundState MixerAudioBackend::soundState(int id) {
    // The poll comes first so that a sound that just ended reads as Stopped. It can erase from
    // sounds_, so this must not be called while walking that map.
    collectEndedSounds();
    Sound* s = find(id);
    return s ? s->state : SoundState::Stopped;
}

std::vector<int> MixerAudioBackend::takeFinishedSounds() {
    collectEndedSounds();
    // Leaves an empty list behind, so each id is handed out once.
    return std::exchange(finished_, {});
}

void MixerAudioBackend::preloadSound(const std::string& path) {
    chunk(path);
}

void MixerAudioBackend::unloadSound(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    // The sounds using the chunk stop before it is freed, so no entry keeps a pointer to it. Their
    // ids are gathered first because stopSound() erases from sounds_.
    std::vector<int> users;
    for (const auto& [id, sound] : sounds_) {
        if (sound.chunk == it->second.get()) users.push_back(id);
    }
    for (int id : users)
        stopSound(id);
    chunks_.erase(it);
}

void MixerAudioBackend::playMusic(const std::string& path, bool loop) {
    // Halted before the load, so a file that cannot be loaded leaves silence and not the previous
    // music.
    Mix_HaltMusic();
    if (Mix_Music* stream = music(path)) {
        if (Mix_PlayMusic(stream, loop ? -1 : 1) != 0) logLoadFailureOnce(path);
    }
}

void MixerAudioBackend::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    // Drops every cached stream, preloaded ones included; the halt has to come first, as the
    // current one is among them.
    if (releaseData) musics_.clear();
}

void MixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    if (Mix_PausedMusic()) Mix_ResumeMusic();
}

bool MixerAudioBackend::isMusicPlaying() {
    // The mixer counts paused music as playing, so both questions are needed.
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void MixerAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

void MixerAudioBackend::preloadMusic(const std::string& path) {
    music(path);
}

}  // namespace engine
