/*
 * A sound is alive exactly as long as its id has an entry in the sounds_ map. Stopping, finishing
 * or unloading erases the entry, and from then on the id reads as Stopped with volume 0 and
 * changes to it are ignored. Music has no id and is one separate state value. Ids ended through
 * finishSound() wait in finished_ until takeFinishedSounds() collects them.
 */
#include "engine/audio/RecorderAudioBackend.h"

#include <algorithm>
#include <utility>

namespace engine {

RecorderAudioBackend::Sound* RecorderAudioBackend::find(int id) {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : &it->second;
}

// Only an id still in the map is queued, so a stopped or already finished sound is not reported,
// and no id is queued twice.
void RecorderAudioBackend::finishSound(int id) {
    if (sounds_.erase(id) > 0) finished_.push_back(id);
}

bool RecorderAudioBackend::isAnythingPlaying() const {
    if (musicState_ == SoundState::Playing) return true;
    return std::any_of(sounds_.begin(), sounds_.end(),
                       [](const auto& entry) { return entry.second.state == SoundState::Playing; });
}

float RecorderAudioBackend::soundVolume(int id) const {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? 0.0f : it->second.volume;
}

int RecorderAudioBackend::playSound(const std::string& path, bool /*loop*/, float volume,
                                    float /*pan*/) {
    int id = nextId_++;
    sounds_[id] = Sound{path, volume, SoundState::Playing};
    return id;
}

// Erases without queueing: a sound stopped by a call is not reported as finished.
void RecorderAudioBackend::stopSound(int id) {
    sounds_.erase(id);
}

void RecorderAudioBackend::pauseSound(int id) {
    if (Sound* s = find(id)) s->state = SoundState::Paused;
}

void RecorderAudioBackend::resumeSound(int id) {
    if (Sound* s = find(id)) s->state = SoundState::Playing;
}

void RecorderAudioBackend::setSoundVolume(int id, float volume) {
    if (Sound* s = find(id)) s->volume = volume;
}

SoundState RecorderAudioBackend::soundState(int id) {
    Sound* s = find(id);
    return s ? s->state : SoundState::Stopped;
}

std::vector<int> RecorderAudioBackend::takeFinishedSounds() {
    return std::exchange(finished_, {});
}

void RecorderAudioBackend::preloadSound(const std::string& /*path*/) {}

// Drops paused sounds of the path as well as playing ones, and reports none of them as finished.
void RecorderAudioBackend::unloadSound(const std::string& path) {
    std::erase_if(sounds_, [&](const auto& entry) { return entry.second.path == path; });
}

void RecorderAudioBackend::playMusic(const std::string& path, bool /*loop*/) {
    musicPath_ = path;
    musicState_ = SoundState::Playing;
}

void RecorderAudioBackend::stopMusic(bool /*releaseData*/) {
    musicState_ = SoundState::Stopped;
}

void RecorderAudioBackend::pauseMusic() {
    // Only playing music can become paused, so stop, pause, resume in that order leaves it
    // stopped.
    if (musicState_ == SoundState::Playing) musicState_ = SoundState::Paused;
}

void RecorderAudioBackend::resumeMusic() {
    if (musicState_ == SoundState::Paused) musicState_ = SoundState::Playing;
}

void RecorderAudioBackend::preloadMusic(const std::string& /*path*/) {}

}  // namespace engine
