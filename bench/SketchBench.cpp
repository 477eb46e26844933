// The sketch book on the real renderer (headless EGL) with the generated content: the frame
// time of a fast scribble (60 points of finger movement a frame, painted on both canvases when
// it crosses the middle), the time of a save (the page drawn, cut to the picture area and
// written as JPEG), and twenty play-throughs in a row, which must end at the memory level of
// the first ones.

#include <benchmark/benchmark.h>

#include <cmath>

#include "Classes/games/GameSketchBook.h"
#include "Classes/popups/ToastBox.h"
#include "bench/support/BenchApp.h"
#include "bench/support/FrameStats.h"
#include "bench/support/ResidentMemory.h"
#include "bench/support/Stopwatch.h"
#include "engine/assets/TextureCache.h"

using namespace engine;

namespace {

constexpr int kGameIndex = 1;

// The sketch book in the app's engine set-up, with a finger to paint.
class SketchApp {
  public:
    SketchApp() : app_("sketchbench", kGameIndex) {}

    bool skipsWithoutGl(benchmark::State& state) const { return app_.skipsWithoutGl(state); }
    void step(int frames = 1) { app_.steps(frames); }

    // A new game on empty caches, as after the frame's exit, ready for painting.
    GameSketchBook* open() {
        if (app_.director().getRunningScene()) {
            app_.director().replaceScene(Scene::create());
            step();
        }
        BenchApp::emptyCaches();
        GameSketchBook* game = app_.open<GameSketchBook>();
        step(29);
        return game;
    }

    static void move(GameSketchBook* game, Vec2 to) {
        Touch touch;
        touch.location = to;
        game->onTouchMoved(&touch);
    }
    static void press(GameSketchBook* game, Vec2 at) {
        Touch touch;
        touch.location = at;
        game->onTouchBegan(&touch);
    }
    static void lift(GameSketchBook* game, Vec2 at) {
        Touch touch;
        touch.location = at;
        game->onTouchEnded(&touch);
    }

    // A few strokes across the page, each finished and settled.
    void paint(GameSketchBook* game, int strokes) {
        for (int i = 0; i < strokes; ++i) {
            const float y = 150 + 40 * static_cast<float>(i % 10);
            press(game, {60, y});
            for (int x = 60; x <= 960; x += 30)
                move(game, {static_cast<float>(x), y + 20 * std::sin(x * 0.02f)});
            step();
            lift(game, {960, y});
            step(8);
        }
    }
    // The save question answered "keep it".
    static void confirmSave(GameSketchBook* game) {
        game->menuCallBack(game->getChildByTag(GameSketchBook::kMenuTag)->getChildByTag(3));
        auto* box = dynamic_cast<ToastBox*>(game->getChildByTag(GameSketchBook::kSaveQuestionTag));
        game->clickedButtonAtIndex(box, 1);
        if (box) box->removeFromParent();
    }

  private:
    BenchApp app_;
};

// One frame of a scribble: the finger moves 60 points (in 12 events) since the last frame,
// zigzagging across the middle so that both canvases paint. Arg 0 draws the page without a
// finger, for comparison.
void BM_SketchScribbleFrame(benchmark::State& state) {
    SketchApp app;
    if (app.skipsWithoutGl(state)) return;
    GameSketchBook* game = app.open();
    Vec2 finger{300, 350};
    float dx = 5;
    SketchApp::press(game, finger);
    FrameStats frames;
    for (auto _ : state) {
        for (int i = 0; i < 12 * state.range(0); ++i) {
            finger.x += dx;
            if (finger.x > 900 || finger.x < 120) dx = -dx;
            finger.y = 350 + 150 * std::sin(finger.x * 0.01f);
            SketchApp::move(game, finger);
        }
        Stopwatch timer;
        app.step();
        frames.add(timer.milliseconds());
    }
    state.counters["max_ms"] = frames.worst();
    state.counters["main_decode_ms"] = frames.mainThreadDecodeMs();
}
BENCHMARK(BM_SketchScribbleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "Keep it" pressed: the page drawn whole, cut to the picture area, read back and written.
void BM_SketchSave(benchmark::State& state) {
    SketchApp app;
    if (app.skipsWithoutGl(state)) return;
    FrameStats frames;
    for (auto _ : state) {
        state.PauseTiming();
        GameSketchBook* game = app.open();
        app.paint(game, 3);
        state.ResumeTiming();
        Stopwatch timer;
        SketchApp::confirmSave(game);
        frames.add(timer.milliseconds());
    }
    state.counters["max_ms"] = frames.worst();
    state.counters["main_decode_ms"] = frames.mainThreadDecodeMs();
}
BENCHMARK(BM_SketchSave)->Unit(benchmark::kMillisecond)->Iterations(10);

// Twenty play-throughs: open, paint, save, the ending, leave. The caches and the resident
// memory after the last must stay at the level of the third (the first ones warm up the
// allocator and the driver).
void BM_SketchRoundTrips(benchmark::State& state) {
    SketchApp app;
    if (app.skipsWithoutGl(state)) return;
    long rssThird = 0, rssTenth = 0, rssLast = 0;
    size_t texturesThird = 0, texturesLast = 0;
    for (auto _ : state) {
        for (int trip = 1; trip <= 20; ++trip) {
            GameSketchBook* game = app.open();
            app.paint(game, 4);
            SketchApp::confirmSave(game);
            app.step(2 * 60);  // the host call, the 1.5 s wait and the ending's first moments
            const size_t textures = TextureCache::getInstance()->textureCount();
            const long rss = ResidentMemory::kib();
            if (trip == 3) rssThird = rss, texturesThird = textures;
            if (trip == 10) rssTenth = rss;
            if (trip == 20) rssLast = rss, texturesLast = textures;
        }
    }
    state.counters["rss_trip3_kib"] = static_cast<double>(rssThird);
    state.counters["rss_trip10_kib"] = static_cast<double>(rssTenth);
    state.counters["rss_trip20_kib"] = static_cast<double>(rssLast);
    state.counters["textures_trip3"] = static_cast<double>(texturesThird);
    state.counters["textures_trip20"] = static_cast<double>(texturesLast);
}
BENCHMARK(BM_SketchRoundTrips)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
