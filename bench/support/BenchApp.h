#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/HostBridge.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

// The app's engine set-up as the runner makes it for one game, drawing into a headless EGL
// frame: a writable folder of its own, the generated content, the sound recorder (or the mixer)
// and the fixed wall clock. Everything is torn down again when it goes.
class BenchApp {
  public:
    enum class Sound { Recorder, Mixer };
    struct Options {
        int gameIndex = 0;
        Sound sound = Sound::Recorder;
        bool draw = true;
        std::unique_ptr<HostBridge> host;  // none: the default host stays
    };

    static constexpr float kFrame = 1.0f / 60;

    // The temporary folder is named after the name and the process, so runs keep apart.
    BenchApp(const std::string& name, int gameIndex);
    BenchApp(const std::string& name, Options options);
    ~BenchApp();
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    bool isValid() const { return renderer_ != nullptr; }
    // Skips the benchmark when the machine has no EGL context to draw into; true then.
    bool skipsWithoutGl(benchmark::State& state) const;
    bool hasMixer() const { return mixer_; }
    engine::Director& director() { return *engine::Director::getInstance(); }
    void step() { director().step(kFrame); }
    void steps(int count);

    // A new game replaces the running scene; the first step enters and draws it.
    template <class Game>
    Game* open() {
        auto scene = Game::createScene();
        auto* game = dynamic_cast<Game*>(scene->getChildren().front().get());
        show(scene);
        step();
        return game;
    }
    // What leaving a game does to the caches, so the next open loads everything again.
    static void emptyCaches();

  private:
    void show(const engine::Ref<engine::Scene>& scene);

    std::filesystem::path dir_;
    bool mixer_ = false;
    bool ownHost_ = false;
    std::unique_ptr<engine::EglContext> context_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};
