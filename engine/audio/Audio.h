#pragma once
// The audio module's switchboard: which backend both facilities play through, how their file
// names become paths, and who watches their calls (the runner's trace).
// The recorder is in use until someone selects another backend; select before playing, as
// ids of one backend mean nothing to the next.

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecorderAudioBackend;

class Audio {
  public:
    using Observer = std::function<void(const AudioEntry& entry)>;
    using PathResolver = std::function<std::string(const std::string& file)>;

    static AudioBackend& backend();                                 // the backend in use
    static void useBackend(std::unique_ptr<AudioBackend> backend);  // null: a fresh recorder
    static bool useMixer();  // SDL2_mixer; if no device opens: logs, uses a recorder
    static RecorderAudioBackend* recorder();  // the backend if it is the recorder, else null

    static void setObserver(Observer observer);          // sees every facility call; null: none
    static void setPathResolver(PathResolver resolver);  // file name -> path; null: identity
    static std::string resolvePath(const std::string& file);

    static void notify(const AudioEntry& entry);  // facilities report each call here
    static void update();  // delivers finished sounds to their callbacks; once per frame
};

}  // namespace engine
