/*
 * Drives background music and effects on the shared backend. effectGains_ maps each effect's id to
 * its own gain, and the device gets that gain times effectsVolume_, so a new common volume can be
 * applied to effects already sounding. Stop, pause and resume look in that map first, which keeps
 * sounds of AudioEngine out of reach. Ended effects are swept out when another is played or the
 * effects volume changes.
 */
#include "engine/audio/MusicEffectsPlayer.h"

#include <algorithm>
#include <memory>

#include "engine/audio/Audio.h"

namespace engine {

namespace {
std::unique_ptr<MusicEffectsPlayer>& instance() {
    static std::unique_ptr<MusicEffectsPlayer> player;
    return player;
}

void report(const char* facility, const char* op, const std::string& file = {}, int id = -1) {
    Audio::notify({.facility = facility, .op = op, .file = file, .id = id});
}
}  // namespace

MusicEffectsPlayer* MusicEffectsPlayer::getInstance() {
    if (!instance()) instance() = std::make_unique<MusicEffectsPlayer>(Key{});
    return instance().get();
}

// Does not create a player just to end it; without one, only the report is made.
void MusicEffectsPlayer::end() {
    if (instance()) {
        // The backend is not the player's own, so music and effects are stopped explicitly while
        // the map still knows their ids.
        instance()->silence();
        instance().reset();
    }
    report("music", "end");
}

MusicEffectsPlayer::MusicEffectsPlayer(Key) {
    // The device outlives the player: a fresh player starts at full music volume.
    Audio::backend().setMusicVolume(musicVolume_);
}

void MusicEffectsPlayer::silence() {
    Audio::backend().stopMusic(true);
    for (const auto& [id, gain] : effectGains_)
        Audio::backend().stopSound(id);
    effectGains_.clear();
}

void MusicEffectsPlayer::forgetEndedEffects() {
    // Ended effects have to be found by asking, since Audio::update() passes finished ids to
    // AudioEngine alone.
    std::erase_if(effectGains_, [](const auto& entry) {
        return Audio::backend().soundState(entry.first) == SoundState::Stopped;
    });
}

void MusicEffectsPlayer::preloadBackgroundMusic(const std::string& file) {
    if (!file.empty()) Audio::backend().preloadMusic(Audio::resolvePath(file));
    report("music", "preload", file);
}

void MusicEffectsPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    // An empty name leaves the current music as it is, though the call is still reported.
    if (!file.empty()) Audio::backend().playMusic(Audio::resolvePath(file), loop);
    Audio::notify(
        {.facility = "music", .op = "play", .file = file, .loop = loop, .volume = musicVolume_});
}

void MusicEffectsPlayer::stopBackgroundMusic(bool releaseData) {
    Audio::backend().stopMusic(releaseData);
    report("music", "stop");
}

void MusicEffectsPlayer::pauseBackgroundMusic() {
    Audio::backend().pauseMusic();
    report("music", "pause");
}

void MusicEffectsPlayer::resumeBackgroundMusic() {
    Audio::backend().resumeMusic();
    report("music", "resume");
}

bool MusicEffectsPlayer::isBackgroundMusicPlaying() {
    return Audio::backend().isMusicPlaying();
}

void MusicEffectsPlayer::setBackgroundMusicVolume(float volume) {
    // Kept as well as sent, because playBackgroundMusic() reports this value as its volume.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Audio::backend().setMusicVolume(musicVolume_);
    Audio::notify({.facility = "music", .op = "volume", .volume = musicVolume_});
}

void MusicEffectsPlayer::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    forgetEndedEffects();
    for (const auto& [id, gain] : effectGains_) {
        // Worked out from the stored gain, not from the last device volume. Gain 0.5 plays at 0.2
        // under effects volume 0.4 and at 0.5 under 1.0, and it comes back even after a volume of
        // 0.
        Audio::backend().setSoundVolume(id, gain * effectsVolume_);
    }
    Audio::notify({.facility = "effect", .op = "volume", .volume = effectsVolume_});
}

unsigned MusicEffectsPlayer::playEffect(const std::string& file, bool loop, float /*pitch*/,
                                        float pan, float gain) {
    gain = std::clamp(gain, 0.0f, 1.0f);
    int id = -1;
    if (!file.empty()) {
        forgetEndedEffects();
        // Both factors lie within 0..1, so the product does too.
        id = Audio::backend().playSound(Audio::resolvePath(file), loop, gain * effectsVolume_,
                                        std::clamp(pan, -1.0f, 1.0f));
        // Stores the gain without the effects volume, the form setEffectsVolume() multiplies
        // again.
        if (id > 0) effectGains_[id] = gain;
    }
    Audio::notify({.facility = "effect",
                   .op = "play",
                   .file = file,
                   .loop = loop,
                   .volume = gain * effectsVolume_,
                   .id = id});
    // A failed play returns 0 here while the report carries -1. Backend ids start at 1, so 0
    // matches no effect, and stopping or pausing it only makes a report.
    return id > 0 ? static_cast<unsigned>(id) : 0u;
}

void MusicEffectsPlayer::stopEffect(unsigned id) {
    // Ids are unsigned for callers but int in the map and the backend, hence the casts. The erase
    // also tells whether the id was an effect.
    if (effectGains_.erase(static_cast<int>(id)) > 0) {
        Audio::backend().stopSound(static_cast<int>(id));
    }
    report("effect", "stop", {}, static_cast<int>(id));
}

void MusicEffectsPlayer::pauseEffect(unsigned id) {
    if (effectGains_.count(static_cast<int>(id))) {
        Audio::backend().pauseSound(static_cast<int>(id));
    }
    report("effect", "pause", {}, static_cast<int>(id));
}

void MusicEffectsPlayer::resumeEffect(unsigned id) {
    if (effectGains_.count(static_cast<int>(id))) {
        Audio::backend().resumeSound(static_cast<int>(id));
    }
    report("effect", "resume", {}, static_cast<int>(id));
}

void MusicEffectsPlayer::pauseAllEffects() {
    for (const auto& [id, gain] : effectGains_) {
        // Ended effects read as Stopped and are passed over. They stay in effectGains_ until the
        // next sweep, so the map does not change under the loop.
        if (Audio::backend().soundState(id) == SoundState::Playing) Audio::backend().pauseSound(id);
    }
    report("effect", "pauseAll");
}

void MusicEffectsPlayer::resumeAllEffects() {
    for (const auto& [id, gain] : effectGains_) {
        // Only the device's state counts, so effects paused one by one with pauseEffect() resume
        // here too.
        if (Audio::backend().soundState(id) == SoundState::Paused) Audio::backend().resumeSound(id);
    }
    report("effect", "resumeAll");
}

void MusicEffectsPlayer::stopAllEffects() {
    // The map may still list effects that have ended; the mixer backend ignores ids it no longer
    // knows.
    for (const auto& [id, gain] : effectGains_)
        Audio::backend().stopSound(id);
    effectGains_.clear();
    report("effect", "stopAll");
}

void MusicEffectsPlayer::preloadEffect(const std::string& file) {
    if (!file.empty()) Audio::backend().preloadSound(Audio::resolvePath(file));
    report("effect", "preload", file);
}

// The backend stops whatever plays this file, sounds of AudioEngine included, because loaded data
// is shared by path. Entries of the stopped effects remain until the next sweep, and no report is
// made.
void MusicEffectsPlayer::unloadEffect(const std::string& file) {
    if (!file.empty()) Audio::backend().unloadSound(Audio::resolvePath(file));
}

}  // namespace engine
