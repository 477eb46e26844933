// The matching-card game on the real renderer (headless EGL) with the generated content: the
// frame time while all ten cards flip with a burst on each and the stage's twinkle on screen,
// and the frame in which the next stage is built off screen (background, table and ten cards).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/BlingBling.h"
#include "Classes/Util.h"
#include "Classes/games/GameSameCard.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineReset.h"
#include "engine/storage/SettingsStore.h"

using namespace engine;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr long kFixedClock = 1700000000;
constexpr int kFramesPerRound = 48;  // a flip takes 24 frames; the bursts fly about 30

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The app's engine set-up as the runner makes it, drawing into a headless EGL frame.
class CardsApp {
  public:
    CardsApp() {
        dir_ = fs::temp_directory_path() / ("cardsbench-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        LogSinks::setEchoToStderr(false);
        FileUtils::getInstance()->setSearchPaths({GAMEPACK_CONTENT_DIR});
        FileUtils::getInstance()->setWritablePath(dir_.string() + "/");
        SettingsStore::getInstance()->setFilePath((dir_ / "settings.json").string());
        Audio::useBackend(std::make_unique<RecorderAudioBackend>());
        WallClock::fix(kFixedClock);
        Util::getInstance()->gameIndex = 7;
        Util::getInstance()->isBackSound = true;
        context_ = std::make_unique<EglContext>(1024, 614);
        if (!context_->isValid()) return;
        renderer_ = std::make_unique<GlRenderer>(*context_);
        Director::getInstance()->setRenderer(renderer_.get());
    }
    ~CardsApp() {
        EngineReset::everything();  // while the GL context lives: textures free their GPU copies
        Util::destroyInstance();
        renderer_.reset();
        context_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    bool isValid() const { return renderer_ != nullptr; }
    void step() { Director::getInstance()->step(kFrame); }

    // The game with its first stage playable.
    GameSameCard* open() {
        auto scene = GameSameCard::createScene();
        auto* game = dynamic_cast<GameSameCard*>(scene->getChildren().front().get());
        Director::getInstance()->runWithScene(scene);
        for (int i = 0; i < 40; ++i)
            step();
        return game;
    }

  private:
    fs::path dir_;
    std::unique_ptr<EglContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
};

void addSparkle(GameSameCard& game, Ref<BlingBling> sparkle, const Vec2& at, int style) {
    sparkle->setAnchorPoint({0.5f, 0.5f});
    sparkle->setPosition(at);
    sparkle->setIdx(style);
    sparkle->setImg();
    sparkle->blingAction();
    game.stageLayers[game.stageIndex]->addChild(sparkle, 199);
}

// Every card starts a flip as a lifted finger would start it and gets a match's burst, and
// the stage's twinkle covers the table.
void flipAllCardsWithSparkles(GameSameCard& game) {
    for (int i = 0; i < GameSameCard::kCardCount; ++i) {
        game.firstIndex = -1;  // each turn is a first one: no comparison follows
        game.pendingIndex = i;
        game.callBack(nullptr, GameSameCard::kTurnCard);
        addSparkle(game, BlingBling::create({70, 100}),
                   game.cards[static_cast<size_t>(i)]->getPosition(), 2);
    }
    auto twinkle = BlingBling::create({1024 * 0.8f, 614 * 0.8f});
    twinkle->setScale(2.0f);
    addSparkle(game, twinkle, {512, 307}, 1);
}

void BM_CardsFlipFrame(benchmark::State& state) {
    CardsApp app;
    if (!app.isValid()) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    GameSameCard* game = app.open();
    int frame = 0;
    double worst = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (frame % kFramesPerRound == 0) {
            flipAllCardsWithSparkles(*game);
        }
        app.step();
        worst = std::max(worst, secondsSince(start));
        ++frame;
    }
    state.counters["max_ms"] = worst * 1000;
    state.counters["draw_calls"] = Director::getInstance()->getRenderer()->drawCallsLastFrame();
}
BENCHMARK(BM_CardsFlipFrame)->Unit(benchmark::kMillisecond)->Iterations(kFramesPerRound * 20);

// The frame in which a finished stage's successor is built into its layer off screen and the
// whole scene drawn; the three later stages in turn, each loading its background.
void BM_CardsStageBuildFrame(benchmark::State& state) {
    CardsApp app;
    if (!app.isValid()) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    GameSameCard* game = app.open();
    int next = 1;
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game->stageLayers[next]->removeAllChildren();
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        game->stageIndex = next;
        game->makeBg();
        app.step();
        worst = std::max(worst, secondsSince(start));
        next = next % (GameSameCard::kStageCount - 1) + 1;
    }
    state.counters["max_ms"] = worst * 1000;
}
BENCHMARK(BM_CardsStageBuildFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
