// The music toy on the generated content. Touch to sound: through SDL2_mixer (on SDL's dummy
// device when there is no sound card), from the touch reaching the engine to the first audio
// buffer that carries the note, plus that buffer's own play-out. Frame time with all seven
// characters dancing, on the real renderer (headless EGL). Twenty round trips, toy and back
// to the menu, with the caches and the process size after each.

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "Classes/HostBridge.h"
#include "Classes/games/GameMusic.h"
#include "bench/support/BenchApp.h"
#include "bench/support/FrameStats.h"
#include "bench/support/ResidentMemory.h"
#include "bench/support/Stopwatch.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/MusicEffectsPlayer.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kGameIndex = 0;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

BenchApp::Options musicOptions(BenchApp::Sound sound, bool draw) {
    BenchApp::Options options;
    options.gameIndex = kGameIndex;
    options.sound = sound;
    options.draw = draw;
    return options;
}

// The app's engine set-up with the mixer or the recorder behind the audio facilities; sound
// files are found through the content search path.
class MusicApp {
  public:
    MusicApp(BenchApp::Sound sound, bool draw) : app_("musicbench", musicOptions(sound, draw)) {
        Audio::setPathResolver([](const std::string& file) {
            std::string path = FileUtils::getInstance()->findFullPath(file);
            return path.empty() ? file : path;
        });
    }

    bool hasMixer() const { return app_.hasMixer(); }
    bool isDrawing() const { return app_.isValid(); }
    Director& director() { return app_.director(); }
    void step() { app_.step(); }
    void steps(int count) { app_.steps(count); }
    GameMusic* open() { return app_.open<GameMusic>(); }

  private:
    BenchApp app_;
};

// Watches the mixer's output on its own thread: the moment the first buffer that is not
// silence leaves the mixer after the watch was armed.
class MixWatch {
  public:
    MixWatch() { Mix_SetPostMix(&MixWatch::mixed, this); }
    ~MixWatch() { Mix_SetPostMix(nullptr, nullptr); }

    void arm() {
        heard_ = false;
        armed_ = true;
    }
    bool heard() const { return heard_; }
    Clock::time_point when() const { return when_; }
    bool quiet() const { return quiet_; }

  private:
    static void mixed(void* self, Uint8* stream, int length) {
        auto* watch = static_cast<MixWatch*>(self);
        const auto* samples = reinterpret_cast<const Sint16*>(stream);
        bool sound = false;
        for (int i = 0; i < length / 2 && !sound; ++i)
            sound = std::abs(samples[i]) > 64;
        watch->quiet_ = !sound;
        if (sound && watch->armed_) {
            watch->when_ = Clock::now();
            watch->armed_ = false;
            watch->heard_ = true;
        }
    }

    std::atomic<bool> armed_{false}, heard_{false}, quiet_{true};
    Clock::time_point when_;
};

// Spread evenly over one 60 Hz frame, in a fixed order.
std::chrono::microseconds frameWait(int press) {
    return std::chrono::microseconds(16667 * ((press * 7) % 20) / 20);
}

double bufferMilliseconds() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    return frequency ? 1000.0 * MixerAudioBackend::kBufferFrames / frequency : 0;
}

// From a finger on a key to its note in the mixer's output: the touch waits for the next
// frame's input step (0 to 16.7 ms), the game starts the note on a channel, and the next audio
// buffer mixes it; then that buffer plays out. Each press lands at another point of the frame
// and of the audio cycle.
void BM_MusicTouchToSound(benchmark::State& state) {
    MusicApp app(BenchApp::Sound::Mixer, false);
    if (!app.hasMixer()) {
        state.SkipWithError("no audio device, not even SDL's dummy one");
        return;
    }
    GameMusic* game = app.open();
    MusicEffectsPlayer::getInstance()->stopBackgroundMusic();
    app.steps(90);  // past the narration's start, which is then stopped with the rest
    MixWatch watch;
    const double buffer = bufferMilliseconds();
    double worst = 0, total = 0, engineWorst = 0;
    int presses = 0, key = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AudioEngine::stopAll();
        while (!watch.quiet())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        key = (key + 3) % GameMusic::kKeyCount;
        const Vec2 at{117.0f + 133.0f * static_cast<float>(key), 145};
        state.ResumeTiming();

        watch.arm();
        const Clock::time_point touched = Clock::now();
        // The finger lands somewhere within a frame and waits for the next frame's input step.
        std::this_thread::sleep_until(touched + frameWait(presses));
        const Clock::time_point stepped = Clock::now();
        app.director().injectTouchBegan(0, at);
        app.step();
        const Clock::time_point started = Clock::now();
        while (!watch.heard())
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        const double latency = millisecondsBetween(touched, watch.when()) + buffer;

        state.PauseTiming();
        app.director().injectTouchEnded(0, at);
        app.step();
        worst = std::max(worst, latency);
        engineWorst = std::max(engineWorst, millisecondsBetween(stepped, started));
        total += latency;
        ++presses;
        state.ResumeTiming();
    }
    state.counters["touch_to_sound_mean_ms"] = total / presses;
    state.counters["touch_to_sound_max_ms"] = worst;
    state.counters["engine_step_max_ms"] = engineWorst;
    state.counters["buffer_ms"] = buffer;
    state.counters["buffer_frames"] = MixerAudioBackend::kBufferFrames;
    benchmark::DoNotOptimize(game);
}
BENCHMARK(BM_MusicTouchToSound)->Iterations(60)->Unit(benchmark::kMillisecond);

// Every character dances all the time: a character whose dance ended starts again at once.
// Arg 0: nobody dances, the same scene standing still, for comparison.
void BM_MusicDancingFrame(benchmark::State& state) {
    MusicApp app(BenchApp::Sound::Recorder, true);
    if (!app.isDrawing()) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    GameMusic* game = app.open();
    FrameStats frames(true);
    for (auto _ : state) {
        for (int k = 0; k < GameMusic::kKeyCount && state.range(0) == 1; ++k)
            if (game->character(k)->getTag() == GameMusic::kFree) game->playMusic(k);
        const Stopwatch timer;
        app.step();
        frames.add(timer.milliseconds());
    }
    state.counters["max_ms"] = frames.worst();
    state.counters["main_decode_ms"] = frames.mainThreadDecodeMs();
    state.counters["p99_ms"] = frames.percentile(99);
    state.counters["over_16ms"] = frames.over(16);
    state.counters["first_ms"] = frames.first();
    state.counters["draw_calls"] = app.director().getRenderer()->drawCallsLastFrame();
}
BENCHMARK(BM_MusicDancingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The toy opened from the menu, played (keys, a recording and its playback, the beat), and
// left through the pause panel's home button, twenty times. The caches and the process size
// at the menu after each trip stay at the level of the first.
void BM_MusicRoundTrips(benchmark::State& state) {
    MusicApp app(BenchApp::Sound::Recorder, true);
    if (!app.isDrawing()) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    HostBridge::install(nullptr);
    size_t firstTextures = 0, lastTextures = 0, firstBytes = 0, lastBytes = 0;
    long firstKiB = 0, secondKiB = 0, lastKiB = 0;
    int trip = 0;
    for (auto _ : state) {
        GameMusic* game = app.open();
        app.steps(30);
        game->menuRecordCallback(nullptr);
        for (int k = 0; k < GameMusic::kKeyCount; ++k) {
            app.director().injectTouchBegan(0, {117.0f + 133.0f * static_cast<float>(k), 145});
            app.steps(6);
            app.director().injectTouchEnded(0, {117.0f + 133.0f * static_cast<float>(k), 145});
            app.step();
        }
        game->menuRecordCallback(nullptr);
        game->menuBeatCallback(nullptr);
        game->menuPlayCallback(nullptr);
        app.steps(60);
        game->exitGame();
        app.steps(5 * 60);  // the fade and the menu's start-up flow
        const size_t textures = TextureCache::getInstance()->textureCount();
        const size_t bytes = TextureCache::getInstance()->totalBytes();
        const long kiB = ResidentMemory::kib();
        if (trip == 0) firstTextures = textures, firstBytes = bytes, firstKiB = kiB;
        if (trip++ == 1) secondKiB = kiB;  // the first trip also warms the allocator and driver
        if (std::getenv("MUSICBENCH_TRIPS"))
            std::fprintf(stderr, "trip %d: %zu textures, %ld KiB\n", trip, textures, kiB);
        lastTextures = textures, lastBytes = bytes, lastKiB = kiB;
    }
    state.counters["menu_textures_first"] = static_cast<double>(firstTextures);
    state.counters["menu_textures_last"] = static_cast<double>(lastTextures);
    state.counters["texture_MiB_first"] = static_cast<double>(firstBytes) / (1 << 20);
    state.counters["texture_MiB_last"] = static_cast<double>(lastBytes) / (1 << 20);
    state.counters["rss_MiB_first"] = firstKiB / 1024.0;
    state.counters["rss_MiB_second"] = secondKiB / 1024.0;
    state.counters["rss_MiB_last"] = lastKiB / 1024.0;
}
BENCHMARK(BM_MusicRoundTrips)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
