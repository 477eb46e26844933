/*
 * Keeps the backend in use, the observer and the path resolver in one function-local static. A
 * facility acts on backend() and then passes the call to notify(), which gives it to the backend's
 * record() first and to the observer second. In the other direction, update() carries the ids of
 * ended sounds from the backend to AudioEngine.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<RecorderAudioBackend>();
    Audio::Observer observer;
    Audio::PathResolver resolver;
};

AudioState& state() {
    static AudioState s;
    return s;
}
}  // namespace

AudioBackend& Audio::backend() {
    return *state().backend;
}

void Audio::useBackend(std::unique_ptr<AudioBackend> backend) {
    // Release the old device before the new one opens: SDL2_mixer has one device per process.
    state().backend.reset();
    // A recorder stands in for null, so backend() can dereference without a check.
    state().backend = backend ? std::move(backend) : std::make_unique<RecorderAudioBackend>();
}

bool Audio::useMixer() {
    // The old backend's destructor closes the device, so it runs before open() tries it again.
    // Until useBackend() below there is no backend, and nothing in between may call backend().
    state().backend.reset();
    std::string error;
    if (auto mixer = MixerAudioBackend::open(&error)) {
        useBackend(std::move(mixer));
        return true;
    }
    log("audio: no audio device (%s), sounds are recorded only", error.c_str());
    useBackend(nullptr);
    return false;
}

RecorderAudioBackend* Audio::recorder() {
    return dynamic_cast<RecorderAudioBackend*>(state().backend.get());
}

void Audio::setObserver(Observer observer) {
    state().observer = std::move(observer);
}

void Audio::setPathResolver(PathResolver resolver) {
    state().resolver = std::move(resolver);
}

std::string Audio::resolvePath(const std::string& file) {
    return state().resolver ? state().resolver(file) : file;
}

void Audio::notify(const AudioEntry& entry) {
    backend().record(entry);
    // Copied so that an observer may replace itself.
    if (Observer observer = state().observer) observer(entry);
}

void Audio::update() {
    // Effects draw their ids from the same backend, so their ids arrive here too and are skipped
    // by the receiver.
    AudioEngine::onSoundsFinished(backend().takeFinishedSounds());
}

}  // namespace engine
