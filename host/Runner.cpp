#include "host/Runner.h"

#include <SDL2/SDL.h>
#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/assets/AnimationCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/net/HttpClient.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/SdlGlWindow.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TransitionScene.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextRasterizer.h"
#include "host/SceneDump.h"

namespace host {

namespace {
using Clock = std::chrono::steady_clock;
using engine::Director;

constexpr double kMaxFrameSeconds = 0.25;   // a stalled window does not jump the game ahead
constexpr double kHeadlessShotEvery = 2.0;  // seconds between screenshots of a scriptless run
constexpr const char* kWindowTitle = "Play Land";

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A fresh folder under the system's temporary directory; "" when none can be made.
std::string makeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

bool hasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// The frame at the design size: a window of another size is scaled (nearest pixel).
engine::Image toDesignSize(const engine::Image& frame) {
    const int w = int(Director::kDesignSize.width), h = int(Director::kDesignSize.height);
    if (frame.width == w && frame.height == h) return frame;
    engine::Image out = engine::Image::blank(w, h);
    for (int y = 0; y < h; ++y) {
        int sy = y * frame.height / h;
        for (int x = 0; x < w; ++x) {
            const uint8_t* from = frame.pixel(x * frame.width / w, sy);
            std::copy(from, from + 4, out.pixel(x, y));
        }
    }
    return out;
}
}  // namespace

Runner::Runner(RunnerOptions options)
    : options_(std::move(options)), events_(Director::kDesignSize) {}

Runner::~Runner() = default;

int Runner::run() {
    account_ = std::make_unique<RunnerAccount>(options_.verbose, options_.logFile);
    if (!account_->logOpened()) {
        std::fprintf(stderr, "gamepack: cannot write the log %s\n", options_.logFile.c_str());
        account_.reset();
        return kBadInput;
    }
    if (!checkContent() || !checkData() || !loadScript() || !openTrace()) return kBadInput;
    std::printf("gamepack: %s, %s\n", options_.testScene ? "the runner's test scene" : "the app",
                options_.scriptFile.empty() ? "no script" : options_.scriptFile.c_str());
    std::fflush(stdout);
    if (!options_.scriptFile.empty())  // a script's shots land in the current folder
        shotsShown_ = std::filesystem::current_path().string();
    if (options_.seed) engine::WallClock::fix(static_cast<std::time_t>(*options_.seed));
    setUpFiles();
    if (!openDisplay()) return finish(kFailure);
    setUpAudio();
    launcher_ = AppLauncher::create(options_, hooks_.get());
    launcher_->launch();
    if (hooks_) hooks_->checkRunningScene();
    return finish(play());
}

bool Runner::loadScript() {
    if (options_.scriptFile.empty()) return true;
    std::string error;
    script_ = Script::load(options_.scriptFile, error);
    if (!script_) std::fprintf(stderr, "gamepack: %s\n", error.c_str());
    return script_.has_value();
}

bool Runner::openTrace() {
    if (options_.traceFile.empty()) return true;
    if (!trace_.open(options_.traceFile)) {
        std::fprintf(stderr, "gamepack: cannot write the trace %s\n", options_.traceFile.c_str());
        return false;
    }
    trace_.setClock([this] { return simulatedSeconds_.load(); });
    hooks_ = std::make_unique<TraceHooks>(trace_);
    return true;
}

std::string Runner::contentFolder() const {
    return options_.contentDir.empty() ? GAMEPACK_CONTENT_DIR : options_.contentDir;
}

// Without content nothing the app shows exists: say so instead of playing a blank screen.
bool Runner::checkContent() const {
    const std::string content = contentFolder();
    std::error_code ec;
    if (!std::filesystem::is_directory(content, ec)) {
        std::fprintf(stderr, "gamepack: the content folder %s does not exist\n", content.c_str());
        return false;
    }
    if (std::filesystem::is_empty(content, ec) || ec) {
        std::fprintf(stderr, "gamepack: the content folder %s is empty or unreadable\n",
                     content.c_str());
        return false;
    }
    return true;
}

// The app keeps its settings (consent among them) in --data: a folder it cannot write would ask
// for consent at every start without a word. Made when missing; a probe file shows it writable.
bool Runner::checkData() const {
    if (options_.dataDir.empty()) return true;
    const std::string& data = options_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (!std::filesystem::is_directory(data, ec)) {
        std::fprintf(stderr, "gamepack: the data folder %s is not a folder%s%s\n", data.c_str(),
                     ec ? ": " : "", ec ? ec.message().c_str() : "");
        return false;
    }
    const std::string probe = (std::filesystem::path(data) / ".gamepack-write-test").string();
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "gamepack: the data folder %s cannot be written: %s\n", data.c_str(),
                     std::strerror(errno));
        return false;
    }
    std::fclose(file);
    std::filesystem::remove(probe, ec);
    return true;
}

void Runner::setUpFiles() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string content = contentFolder();
    files->setSearchPaths({content});
    std::string data = options_.dataDir;
    if (data.empty()) data = temporaryData_ = makeTempFolder("gamepack-data");
    if (!data.empty()) files->setWritablePath(data);
    engine::log("runner: content %s, writable folder %s", content.c_str(),
                files->getWritablePath().c_str());
    // The sound backends open files by path; the app names them like every other content file.
    engine::Audio::setPathResolver([](const std::string& file) {
        std::string path = engine::FileUtils::getInstance()->findFullPath(file);
        return path.empty() ? file : path;
    });
}

bool Runner::openDisplay() {
    if (!options_.headless) {
        if (hasDisplay() && openWindow()) return true;
        if (script_)
            std::printf("gamepack: no display, running the script headless\n");
        else
            std::printf("gamepack: no display, running headless for %g s\n", options_.seconds);
        std::fflush(stdout);
    }
    return openHeadless();
}

bool Runner::openWindow() {
    // Fingers come as finger events; SDL's mouse copies of them would touch twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Video and the GL driver stay loaded until the process ends: unloading the driver at the
    // window's end leaves a few blocks of it behind, which the leak checker then reports.
    static const bool videoKept =
        SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)videoKept;
    window_ = std::make_unique<engine::SdlGlWindow>(kWindowTitle, options_.windowWidth,
                                                    options_.windowHeight, options_.fullscreen);
    if (!window_->isValid()) {
        window_.reset();
        return false;
    }
    window_->setVsync(true);
    renderer_ = std::make_unique<engine::GlRenderer>(*window_);
    if (!renderer_->isValid()) {
        renderer_.reset();
        window_.reset();
        return false;
    }
    Director::getInstance()->setRenderer(renderer_.get());
    return true;
}

bool Runner::openHeadless() {
    headless_ = std::make_unique<engine::EglContext>(int(Director::kDesignSize.width),
                                                     int(Director::kDesignSize.height));
    if (!headless_->isValid()) {
        std::fprintf(stderr, "gamepack: no headless OpenGL ES context (EGL)\n");
        return false;
    }
    renderer_ = std::make_unique<engine::GlRenderer>(*headless_);
    if (!renderer_->isValid()) {
        std::fprintf(stderr, "gamepack: the renderer's shaders did not build\n");
        return false;
    }
    Director::getInstance()->setRenderer(renderer_.get());
    return true;
}

void Runner::setUpAudio() {
    if (window_) {
        engine::Audio::useMixer();  // logs and records when no device opens
        return;
    }
    engine::Audio::useBackend(nullptr);
    engine::log("audio: headless run, sounds are recorded, not played");
}

int Runner::play() {
    int code = 0;
    if (script_)
        code = playScript();
    else if (!window_)
        code = playHeadless();
    else
        playWindow();
    return engine::Application::exitCode().value_or(code);
}

int Runner::playScript() {
    std::string error;
    ScriptPlayer player(*this);
    if (player.play(*script_, error)) return 0;
    std::fprintf(stderr, "gamepack: %s\n", error.c_str());
    return kFailure;
}

// The folder for the screenshots of a scriptless run, named on stdout; "" when there is none.
std::string Runner::shotFolder() {
    std::string out = options_.outDir.empty() ? makeTempFolder("gamepack-shots") : options_.outDir;
    std::error_code error;
    if (!out.empty()) std::filesystem::create_directories(out, error);
    if (out.empty() || error) {
        std::printf("gamepack: no folder for the screenshots %s\n", options_.outDir.c_str());
        out.clear();
    } else {
        std::printf("gamepack: screenshots in %s\n", out.c_str());
    }
    shotsShown_ = out;
    std::fflush(stdout);
    return out;
}

// Fixed steps for --seconds, with a screenshot every couple of seconds and at the end; a
// screenshot that cannot be written fails the run, as in a script.
int Runner::playHeadless() {
    const std::string out = shotFolder();
    bool shotsWritten = !out.empty();
    const int total = ScriptPlayer::stepsFor(float(options_.seconds));
    const int shotEvery = ScriptPlayer::stepsFor(float(kHeadlessShotEvery));
    for (int i = 1; i <= total && !quitRequested(); ++i) {
        step();
        if (out.empty() || (i % shotEvery != 0 && i != total)) continue;
        char name[32];
        std::snprintf(name, sizeof name, "shot-%04.1fs.png", double(i) / 60.0);
        if (!shot((std::filesystem::path(out) / name).string())) {
            if (shotsWritten)
                std::fprintf(stderr, "gamepack: cannot write a screenshot into %s\n", out.c_str());
            shotsWritten = false;
        }
    }
    return shotsWritten ? 0 : kFailure;
}

// Real frame time, at most 60 frames a second (vsync, or a sleep where vsync does not wait).
void Runner::playWindow() {
    const auto frameBudget =
        std::chrono::duration<double>(Director::getInstance()->getAnimationInterval());
    Clock::time_point last = Clock::now();
    while (!quitRequested()) {
        Clock::time_point start = Clock::now();
        handleEvents(true);
        if (quitRequested()) break;
        double dt = std::min(std::chrono::duration<double>(start - last).count(), kMaxFrameSeconds);
        last = start;
        stepFrame(float(dt));
        std::this_thread::sleep_until(start +
                                      std::chrono::duration_cast<Clock::duration>(frameBudget));
    }
}

void Runner::step() {
    if (window_) handleEvents(false);
    stepFrame(ScriptPlayer::kStep);
}

// A frame's duration is the time it took to step and draw (presenting the previous frame
// included); the wait for the next frame of a window is not.
void Runner::stepFrame(float dt) {
    Clock::time_point start = Clock::now();
    Director* director = Director::getInstance();
    director->step(dt);
    // A window shows a frame when the next one begins; while drawing is stopped (the app in
    // the background) show the last one now so it does not stay hidden.
    if (window_ && !director->isAnimating()) renderer_->presentPendingFrame();
    frames_.add(millisecondsSince(start));
    simulatedSeconds_ = Director::getInstance()->totalTime();
    if (hooks_) hooks_->checkRunningScene();
    if (account_) {
        engine::Scene* scene = director->getRunningScene();
        if (scene && !dynamic_cast<engine::TransitionScene*>(scene))
            account_->sceneChanged(TraceHooks::sceneName(*scene));
    }
}

// Window events; `withInput` false drops the mouse, fingers and keys (a script drives them).
void Runner::handleEvents(bool withInput) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        engine::PixelSize size = window_->windowSize();
        for (const PlatformEvent& e : events_.map(event, size.width, size.height)) {
            bool isInput = e.kind <= PlatformEvent::Kind::BackReleased;
            if (withInput || !isInput) apply(e);
        }
    }
}

void Runner::apply(const PlatformEvent& e) {
    using Kind = PlatformEvent::Kind;
    Director* director = Director::getInstance();
    switch (e.kind) {
        case Kind::TouchBegan:
            director->injectTouchBegan(e.id, e.location);
            break;
        case Kind::TouchMoved:
            director->injectTouchMoved(e.id, e.location);
            break;
        case Kind::TouchEnded:
            director->injectTouchEnded(e.id, e.location);
            break;
        case Kind::BackPressed:
            director->injectKeyPressed(engine::KeyCode::Back);
            break;
        case Kind::BackReleased:
            director->injectKeyReleased(engine::KeyCode::Back);
            break;
        case Kind::ToggleFullscreen:
            window_->toggleFullscreen();
            break;
        case Kind::Background:
            launcher_->enterBackground();
            break;
        case Kind::Foreground:
            launcher_->enterForeground();
            break;
        case Kind::Resized:
            break;  // the renderer reads the drawable size every frame; touches map per event
        case Kind::Quit:
            quit_ = true;
            break;
    }
}

bool Runner::finished() const {
    return engine::Application::exitCode().has_value();
}

bool Runner::shot(const std::string& pngPath) {
    engine::Image frame;
    if (!renderer_ || !renderer_->readFramePixels(frame) || frame.empty()) return false;
    return toDesignSize(frame).savePng(pngPath);
}

bool Runner::dump(const std::string& jsonPath) {
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    return scene && SceneDump::write(*scene, jsonPath);
}

int Runner::finish(int code) {
    shutDownEngine();
    launcher_.reset();  // the host bridge reports to the trace: it goes first
    if (hooks_) {
        writeStats();
        trace_.write(TraceEvent("exit").add("code", code));
        hooks_.reset();
    }
    trace_.close();
    if (account_) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        RunnerAccount::Summary summary;
        summary.screenshots = shotsShown_;
        summary.trace = options_.traceFile;
        summary.frames = static_cast<long long>(frames_.count());
        summary.peakRssKiB = static_cast<long long>(usage.ru_maxrss);
        summary.frameMeanMs = frames_.meanMs();
        summary.frameP99Ms = frames_.p99Ms();
        summary.frameMaxMs = frames_.maxMs();
        summary.exitCode = code;
        account_->finish(summary);
        account_.reset();
    }
    renderer_.reset();
    window_.reset();
    headless_.reset();
    removeTemporaryData();
    return code;
}

// A run without --data leaves nothing behind: its writable folder lived only for it.
void Runner::removeTemporaryData() {
    if (temporaryData_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(temporaryData_, ec);
    if (ec)
        std::fprintf(stderr, "gamepack: could not remove the temporary folder %s: %s\n",
                     temporaryData_.c_str(), ec.message().c_str());
    temporaryData_.clear();
}

// The scenes go first (they hold textures and sounds), then the caches, sound and network,
// while the GL context still lives.
void Runner::shutDownEngine() {
    Director::reset();
    engine::HttpClient::destroyInstance();
    engine::AudioEngine::end();
    engine::MusicEffectsPlayer::end();
    engine::Audio::useBackend(nullptr);
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::TextRasterizer::clearFontCache();
}

void Runner::writeStats() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    trace_.write(TraceEvent("stats")
                     .add("peakRssKiB", static_cast<long long>(usage.ru_maxrss))
                     .add("frames", static_cast<long long>(frames_.count()))
                     .add("frameMeanMs", frames_.meanMs())
                     .add("frameP99Ms", frames_.p99Ms())
                     .add("frameMaxMs", frames_.maxMs()));
}

}  // namespace host
