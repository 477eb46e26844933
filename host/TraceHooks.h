#pragma once
// Connects the engine's observers to a trace while it lives: audio calls ("sound", "volume"),
// settings writes and flushes ("setting"), HTTP requests and replies ("http", "http-reply")
// and every log line ("log"). Scene changes are noticed by checkRunningScene() after each
// step; the host bridge reports its calls through hostCall().

#include <string>

#include "host/TraceWriter.h"

namespace engine {
class Scene;
}

namespace host {

class TraceHooks {
  public:
    explicit TraceHooks(TraceWriter& trace);
    ~TraceHooks();
    TraceHooks(const TraceHooks&) = delete;
    TraceHooks& operator=(const TraceHooks&) = delete;

    // Writes a "scene" line when the running scene is another one than at the last check.
    // A transition in progress is not a scene of its own: the scene it leads to is named
    // once it runs.
    void checkRunningScene();
    void hostCall(const std::string& method, const std::string& arg, const std::string& result);

    // The class name of the scene's top layer (its first child), or of the scene itself.
    static std::string sceneName(const engine::Scene& scene);

  private:
    void watchAudio();
    void watchSettings();
    void watchHttp();
    void watchLog();

    TraceWriter& trace_;
    int logSink_ = 0;
    const engine::Scene* lastScene_ = nullptr;
};

}  // namespace host
