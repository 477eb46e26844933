// The matching-card game on the real renderer (headless EGL) with the generated content: the
// frame time while all ten cards flip with a burst on each and the stage's twinkle on screen,
// and the frame in which the next stage is built off screen (background, table and ten cards).

#include <benchmark/benchmark.h>

#include "Classes/BlingBling.h"
#include "Classes/games/GameSameCard.h"
#include "bench/support/BenchApp.h"
#include "bench/support/FrameStats.h"
#include "bench/support/Stopwatch.h"

using namespace engine;

namespace {

constexpr int kGameIndex = 7;
constexpr int kFramesPerRound = 48;  // a flip takes 24 frames; the bursts fly about 30

// The game with its first stage playable.
GameSameCard* openPlayable(BenchApp& app) {
    GameSameCard* game = app.open<GameSameCard>();
    app.steps(39);
    return game;
}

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
    BenchApp app("cardsbench", kGameIndex);
    if (app.skipsWithoutGl(state)) return;
    GameSameCard* game = openPlayable(app);
    int frame = 0;
    FrameStats frames;
    for (auto _ : state) {
        Stopwatch timer;
        if (frame % kFramesPerRound == 0) {
            flipAllCardsWithSparkles(*game);
        }
        app.step();
        frames.add(timer.milliseconds());
        ++frame;
    }
    state.counters["max_ms"] = frames.worst();
    state.counters["main_decode_ms"] = frames.mainThreadDecodeMs();
    state.counters["draw_calls"] = app.director().getRenderer()->drawCallsLastFrame();
}
BENCHMARK(BM_CardsFlipFrame)->Unit(benchmark::kMillisecond)->Iterations(kFramesPerRound * 20);

// The frame in which a finished stage's successor is built into its layer off screen and the
// whole scene drawn; the three later stages in turn, each loading its background.
void BM_CardsStageBuildFrame(benchmark::State& state) {
    BenchApp app("cardsbench", kGameIndex);
    if (app.skipsWithoutGl(state)) return;
    GameSameCard* game = openPlayable(app);
    int next = 1;
    FrameStats frames;
    for (auto _ : state) {
        state.PauseTiming();
        game->stageLayers[next]->removeAllChildren();
        state.ResumeTiming();
        Stopwatch timer;
        game->stageIndex = next;
        game->makeBg();
        app.step();
        frames.add(timer.milliseconds());
        next = next % (GameSameCard::kStageCount - 1) + 1;
    }
    state.counters["max_ms"] = frames.worst();
    state.counters["main_decode_ms"] = frames.mainThreadDecodeMs();
}
BENCHMARK(BM_CardsStageBuildFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
