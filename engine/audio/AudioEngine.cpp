/*
 * Keeps a map entry with file, volume and callback for each engine sound and leaves the playing to
 * the current backend. play2d() enters a sound under the id the backend returned, and calls on a
 * single id consult the map first, so effects of MusicEffectsPlayer on the same backend are not
 * touched. Play, stop, pause, resume and preload calls are reported to Audio::notify() even when
 * they changed nothing.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <map>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
struct EngineSound {
    std::string file;
    float volume = 1.0f;
    AudioEngine::FinishCallback onFinish;
};

// The audio engine's own sounds by id; ended sounds are dropped as soon as they are noticed.
std::map<int, EngineSound>& sounds() {
    static std::map<int, EngineSound> s;
    return s;
}

void report(const char* op, int id = -1) {
    Audio::notify({.facility = "engine", .op = op, .id = id});
}

// Drops the bookkeeping of sounds that ended (by themselves or with their file unloaded).
void forgetEnded() {
    std::erase_if(sounds(), [](const auto& entry) {
        return Audio::backend().soundState(entry.first) == SoundState::Stopped;
    });
}

// Applies op to every sound of ours that is in the given state.
template <class Op>
void forEachIn(SoundState wanted, Op op) {
    // The loop walks sounds() itself, so op may act on the backend but must not add or erase
    // entries.
    for (const auto& [id, sound] : sounds()) {
        if (Audio::backend().soundState(id) == wanted) op(id);
    }
}
}  // namespace

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    // Clamped before use so that the backend, the entry and the report agree: 1.5 becomes 1.0 in
    // all three.
    volume = std::clamp(volume, 0.0f, 1.0f);
    int id = kInvalidId;
    if (file.empty()) {
        log("AudioEngine: play2d without a file name");
    } else {
        forgetEnded();
        id = Audio::backend().playSound(Audio::resolvePath(file), loop, volume, 0.0f);
        // A failed play gets no entry, so later calls with its -1 leave the backend alone. The
        // report below still goes out.
        if (id > 0) sounds()[id] = EngineSound{file, volume, nullptr};
    }
    Audio::notify({.facility = "engine",
                   .op = "play",
                   .file = file,
                   .loop = loop,
                   .volume = volume,
                   .id = id});
    return id;
}

void AudioEngine::stop(int id) {
    // erase() returns 1 or 0, which doubles as the test that the id is ours. With the entry gone,
    // onSoundsFinished() has no callback left to call.
    if (sounds().erase(id) > 0) Audio::backend().stopSound(id);
    report("stop", id);
}

void AudioEngine::pause(int id) {
    if (sounds().count(id)) Audio::backend().pauseSound(id);
    report("pause", id);
}

void AudioEngine::resume(int id) {
    if (sounds().count(id)) Audio::backend().resumeSound(id);
    report("resume", id);
}

void AudioEngine::stopAll() {
    for (const auto& [id, sound] : sounds())
        Audio::backend().stopSound(id);
    sounds().clear();
    report("stopAll");
}

void AudioEngine::pauseAll() {
    forEachIn(SoundState::Playing, [](int id) { Audio::backend().pauseSound(id); });
    report("pauseAll");
}

void AudioEngine::resumeAll() {
    forEachIn(SoundState::Paused, [](int id) { Audio::backend().resumeSound(id); });
    report("resumeAll");
}

void AudioEngine::setVolume(int id, float volume) {
    auto it = sounds().find(id);
    if (it == sounds().end()) return;
    // Stored as well as sent, because getVolume() answers from the entry without asking the
    // device.
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    Audio::backend().setSoundVolume(id, it->second.volume);
}

float AudioEngine::getVolume(int id) {
    auto it = sounds().find(id);
    return it == sounds().end() ? 0.0f : it->second.volume;
}

SoundState AudioEngine::getState(int id) {
    // The backend also knows the ids of effects, so the map decides first whether the id counts
    // here.
    return sounds().count(id) ? Audio::backend().soundState(id) : SoundState::Stopped;
}

// The callback lives in the sound's entry, so it can be set only after play2d() has returned a
// valid id. A null callback clears an earlier one.
void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    auto it = sounds().find(id);
    if (it != sounds().end()) it->second.onFinish = std::move(callback);
}

void AudioEngine::preload(const std::string& file) {
    if (!file.empty()) Audio::backend().preloadSound(Audio::resolvePath(file));
    Audio::notify({.facility = "engine", .op = "preload", .file = file});
}

void AudioEngine::end() {
    for (const auto& [id, sound] : sounds())
        Audio::backend().stopSound(id);
    sounds().clear();
    report("end");
}

void AudioEngine::onSoundsFinished(const std::vector<int>& ids) {
    for (int id : ids) {
        auto it = sounds().find(id);
        if (it == sounds().end()) continue;  // an effect of the other facility
        // Moved out so that the file name and callback survive the erase. Each id is looked up
        // afresh: with ids 3 and 4 finished, a callback of 3 that stops 4 removes its entry, and 4
        // is then skipped.
        EngineSound sound = std::move(it->second);
        sounds().erase(it);
        // Called after the erase: the callback may play the next sound or stop everything.
        if (sound.onFinish) sound.onFinish(id, sound.file);
    }
}

}  // namespace engine
