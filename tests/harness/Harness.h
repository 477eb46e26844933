#pragma once
// Runs scenes headless for tests: a fresh director with the null renderer, the recording
// audio backend, a temporary writable directory (removed afterwards), the content directory
// as search path and a fixed wall clock. Input goes in at design points and time advances
// in steps of 1/60 s. Every engine singleton is reset when the harness goes, so tests do not
// share state.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/NullRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
class RecorderAudioBackend;
class SettingsStore;
}  // namespace engine

namespace test {

class Harness {
  public:
    static constexpr float kFrame = 1.0f / 60;
    static constexpr long kFixedClock = 1700000000;  // 2023-11-14, seeds rand in the system

    explicit Harness(std::string contentDir = defaultContentDir());
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    static std::string defaultContentDir();

    engine::Director& director() { return *engine::Director::getInstance(); }
    engine::NullRenderer& renderer() { return renderer_; }
    engine::RecorderAudioBackend& audio();  // the recorder in use
    engine::SettingsStore& settings();
    const std::string& writableDir() const { return writableDir_; }
    const std::string& contentDir() const { return contentDir_; }

    void run(engine::Ref<engine::Scene> scene);  // runs (or replaces with) it, then one frame
    void step(float seconds);                    // whole frames of 1/60 s, at least one
    void frames(int count);

    // Each injects the event and advances one frame so it is delivered.
    void tap(engine::Vec2 at);  // down and up (id 0), one frame each
    void down(int id, engine::Vec2 at);
    void move(int id, engine::Vec2 at);
    void up(int id, engine::Vec2 at);
    void drag(engine::Vec2 from, engine::Vec2 to, float seconds);  // id 0, moved every frame
    void backKey();                                                // pressed and released

    // Nodes of the running scene (a transition's scenes included), in tree order.
    engine::Node* findByTag(int tag) const;
    engine::Node* findByName(std::string_view name) const;
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> found;
        for (engine::Node* n : allNodes()) {
            if (auto* t = dynamic_cast<T*>(n)) found.push_back(t);
        }
        return found;
    }
    template <class T>
    T* first() const {
        auto all = findAll<T>();
        return all.empty() ? nullptr : all.front();
    }
    std::vector<engine::Node*> allNodes() const;

    bool logContains(std::string_view text) const;
    const std::vector<std::string>& logLines() const { return logLines_; }
    void clearLog() { logLines_.clear(); }

  private:
    static void resetSingletons();

    std::string contentDir_;
    std::string writableDir_;
    engine::NullRenderer renderer_;
    std::vector<std::string> logLines_;
    int logSink_ = 0;
};

}  // namespace test
