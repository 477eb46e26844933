// A build without SDL2_mixer (the browser): useMixer() finds no device and keeps the
// recorder; such a build selects its own backend with Audio::useBackend().

#include "engine/audio/MixerAudioBackend.h"

namespace engine {

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string* error) {
    if (error) *error = "SDL2_mixer is not part of this build";
    return nullptr;
}

}  // namespace engine
