#pragma once
// The desktop runner: sets the engine up from the command line (content and writable folders,
// a window or a headless EGL frame, sound, the trace), starts the app and drives it: in a
// window at real frame time, or in fixed steps of 1/60 s for a script or a headless run.

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "host/AppLauncher.h"
#include "host/FrameStats.h"
#include "host/RunnerAccount.h"
#include "host/RunnerOptions.h"
#include "host/Script.h"
#include "host/ScriptPlayer.h"
#include "host/SdlEventMapper.h"
#include "host/TraceHooks.h"
#include "host/TraceWriter.h"

namespace engine {
class EglContext;
class GlRenderer;
class SdlGlWindow;
}  // namespace engine

namespace host {

class Runner : private ScriptPlayer::Driver {
  public:
    static constexpr int kBadInput = 2;  // options, script or trace file unusable
    static constexpr int kFailure = 1;   // no renderer, or a shot or dump not written

    explicit Runner(RunnerOptions options);
    ~Runner() override;
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    int run();  // the process's exit code

  private:
    std::string contentFolder() const;
    bool checkContent() const;
    bool checkData() const;
    bool loadScript();
    bool openTrace();
    void setUpFiles();
    bool openDisplay();
    bool openWindow();
    bool openHeadless();
    void setUpAudio();
    int play();
    int playScript();
    int playHeadless();
    std::string shotFolder();
    void playWindow();
    int finish(int code);
    void shutDownEngine();
    void writeStats();
    void removeTemporaryData();

    void stepFrame(float dt);
    void handleEvents(bool withInput);
    void apply(const PlatformEvent& event);
    bool quitRequested() const { return quit_ || finished(); }

    // ScriptPlayer::Driver
    void step() override;
    bool finished() const override;
    bool shot(const std::string& pngPath) override;
    bool dump(const std::string& jsonPath) override;

    RunnerOptions options_;
    std::optional<Script> script_;
    TraceWriter trace_;
    std::unique_ptr<TraceHooks> hooks_;
    std::atomic<double> simulatedSeconds_{0};  // read by the trace from any thread

    std::unique_ptr<engine::SdlGlWindow> window_;
    std::unique_ptr<engine::EglContext> headless_;
    std::unique_ptr<engine::GlRenderer> renderer_;

    SdlEventMapper events_;
    std::unique_ptr<AppLauncher> launcher_;
    FrameStats frames_;
    std::unique_ptr<RunnerAccount> account_;
    std::string shotsShown_;  // the screenshots' folder the account names
    bool quit_ = false;
    std::string temporaryData_;  // the writable folder made for this run, removed at its end
};

}  // namespace host
