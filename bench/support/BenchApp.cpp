/*
 * Builds the global engine state one benchmark needs and takes it down again. The constructor
 * first points files, settings, log, sound and clock at values of its own, then makes the GL
 * context and renderer if drawing is wanted. These are process-wide singletons, so two BenchApps
 * must not live at once. If the context fails, renderer_ stays null, and skipsWithoutGl turns that
 * into a skipped benchmark.
 */
#include "bench/support/BenchApp.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <utility>

#include "Classes/Util.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/runtime/EngineReset.h"
#include "engine/storage/SettingsStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
constexpr long kFixedClock = 1700000000;
}

BenchApp::BenchApp(const std::string& name, int gameIndex)
    : BenchApp(name, Options{gameIndex, Sound::Recorder, true, nullptr}) {}

BenchApp::BenchApp(const std::string& name, Options options)
    : dir_(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
    LogSinks::setEchoToStderr(false);
    FileUtils::getInstance()->setSearchPaths({GAMEPACK_CONTENT_DIR});
    FileUtils::getInstance()->setWritablePath(dir_.string() + "/");
    SettingsStore::getInstance()->setFilePath((dir_ / "settings.json").string());
    if (options.sound == Sound::Mixer) {
        // Without a sound card SDL's dummy device still runs the mixer's thread.
        if (!::getenv("SDL_AUDIODRIVER")) ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer_ = Audio::useMixer();
    } else {
        Audio::useBackend(std::make_unique<RecorderAudioBackend>());
    }
    WallClock::fix(kFixedClock);
    if (options.host) {
        HostBridge::install(std::move(options.host));
        ownHost_ = true;
    }
    Util::getInstance()->gameIndex = options.gameIndex;
    Util::getInstance()->isBackSound = true;
    // Without drawing there is no renderer, so isValid() is false here too, although the rest is
    // ready.
    if (!options.draw) return;
    context_ = std::make_unique<EglContext>(1024, 614);
    if (!context_->isValid()) return;
    renderer_ = std::make_unique<GlRenderer>(*context_);
    Director::getInstance()->setRenderer(renderer_.get());
}

BenchApp::~BenchApp() {
    EngineReset::everything();  // while the GL context lives: textures free their GPU copies
    if (ownHost_) HostBridge::install(nullptr);
    Util::destroyInstance();
    // The renderer was built on the context, so it goes first.
    renderer_.reset();
    context_.reset();
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

bool BenchApp::skipsWithoutGl(benchmark::State& state) const {
    if (isValid()) return false;
    state.SkipWithError("no surfaceless EGL context");
    return true;
}

void BenchApp::steps(int count) {
    for (int i = 0; i < count; ++i)
        step();
}

void BenchApp::emptyCaches() {
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
}

void BenchApp::show(const Ref<Scene>& scene) {
    // The first game finds no running scene to replace and has to start the director with its own.
    if (director().getRunningScene())
        director().replaceScene(scene);
    else
        director().runWithScene(scene);
}
