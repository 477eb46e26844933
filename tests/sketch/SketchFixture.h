#pragma once
// The sketch book headless on the generated content, with a host that records what it was
// asked to save, and helpers that paint, press the buttons and pick pens like a child.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/HostBridge.h"
#include "Classes/Util.h"
#include "Classes/games/GameSketchBook.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "harness/Harness.h"
#include "support/GameFixture.h"

class RecordingHost : public HostBridge {
  public:
    explicit RecordingHost(std::vector<std::string>& saved) : saved_(saved) {}
    bool savePhotoZoneImage(const std::string& fileName) override {
        saved_.push_back(fileName);
        return true;
    }

  private:
    std::vector<std::string>& saved_;
};

class SketchFixture : public GameFixture<GameSketchBook> {
  protected:
    static constexpr float kBuilt = 0.4f;    // the page takes 0.3 s before painting starts
    static constexpr float kSettle = 0.15f;  // past the touch debounce and the fresh copies
    static constexpr float kButtonY = 46;
    static constexpr float kButtonX[4] = {61, 143, 226, 309};
    static constexpr float kPenX[13] = {378, 428, 476, 525, 573, 621, 670,
                                        718, 766, 815, 863, 911, 976};

    SketchFixture() : GameFixture("sketch") {}

    GameSketchBook* start() {
        HostBridge::install(std::make_unique<RecordingHost>(savedByHost));
        startGame();
        h.step(kBuilt);
        return game;
    }

    // A finger drawn from `from` to `to` and lifted, then the game settles.
    void stroke(engine::Vec2 from, engine::Vec2 to) {
        h.down(0, from);
        h.move(0, (from + to) * 0.5f);
        h.move(0, to);
        h.up(0, to);
        h.step(kSettle);
    }
    void strokes(int count) {
        for (int i = 0; i < count; ++i)
            stroke({200.0f + 10 * static_cast<float>(i), 300}, {300, 350});
    }
    void press(GameSketchBook::Button button) {
        h.tap({kButtonX[button], kButtonY});
        h.step(kSettle);
    }
    void pickPen(int pen) {
        h.tap({kPenX[pen], 30});
        h.step(0.3f);
    }

    size_t historySize() const { return game->halves[GameSketchBook::Left].history.size(); }

    std::vector<std::string> savedByHost;
};
