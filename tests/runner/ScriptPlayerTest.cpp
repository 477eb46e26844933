/*
 * Plays short scripts through ScriptPlayer against a driver that advances a real harness and
 * writes down what reaches the engine's listeners. The player sees just the Driver interface: it
 * asks for steps, shots and dumps, and input comes back through the director's event dispatcher
 * into `seen`. Touch notes carry the step number, so comparing the strings checks order, place and
 * timing at once. The tests cover the timing of commands, early ends and failed shots, and the
 * repeatability of random play.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "harness/Harness.h"
#include "host/ScriptPlayer.h"

namespace {
// Steps the harness's director and records what a scene-wide listener saw at which step.
class RecordingDriver : public host::ScriptPlayer::Driver {
  public:
    // The listeners capture `this`, so the driver must stay at one address and be alive whenever
    // the harness runs frames.
    explicit RecordingDriver(test::Harness& h) : h_(h) {
        auto touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            note('D', t);
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) { note('M', t); };
        touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) { note('U', t); };
        auto keys = engine::EventListenerKeyboard::create();
        // Key notes carry no step number, so the expected lists fix their order among the touches
        // but not their timing.
        keys->onKeyPressed = [this](engine::KeyCode, engine::Event*) { seen.push_back("K+"); };
        keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { seen.push_back("K-"); };
        auto* dispatcher = h.director().getEventDispatcher();
        dispatcher->addEventListenerWithFixedPriority(touches, 1);
        dispatcher->addEventListenerWithFixedPriority(keys, 1);
    }

    void step() override {
        // Counted before the frame runs, so what the first frame delivers is noted as step 1, not
        // 0.
        ++steps;
        h_.frames(1);
    }
    bool finished() const override { return steps >= stopAfter; }
    // The path is noted before the result is decided, so a failed shot also appears in `shots`.
    bool shot(const std::string& path) override {
        shots.push_back(path);
        return path != "bad.png";
    }
    bool dump(const std::string&) override { return true; }

    int steps = 0;
    // Far more steps than a test takes, so by default the app does not end by itself.
    int stopAfter = 1 << 30;
    std::vector<std::string> seen;  // "D@1:10,20" = down delivered by step 1 at (10, 20)
    std::vector<std::string> shots;

  private:
    // Rounding to whole points keeps small float errors out of the string comparison.
    void note(char what, const engine::Touch* t) {
        seen.push_back(std::string(1, what) + "@" + std::to_string(steps) + ":" +
                       std::to_string(int(std::lround(t->location.x))) + "," +
                       std::to_string(int(std::lround(t->location.y))));
    }
    test::Harness& h_;
};

host::Script parse(const char* text) {
    std::string error;
    auto script = host::Script::parse(text, error);
    EXPECT_TRUE(script) << error;
    // A script that fails to parse has already failed the test above; the empty one avoids reading
    // an empty optional.
    return script.value_or(host::Script{});
}
}  // namespace

// The steps add up at 60 a second: 6 for the wait, 2 for the tap, 5 for the drag (down, three
// moves in 0.05 s, up) and 3 for the separate down, move and up make 16. The key and the shot
// together add one more, hence 17.
TEST(ScriptPlayer, InputArrivesOnTheStepsItsCommandsTake) {
    test::Harness h;
    h.run(engine::Scene::create());
    RecordingDriver driver(h);
    std::string error;
    host::ScriptPlayer player(driver);
    ASSERT_TRUE(player.play(parse("wait 0.1\n"
                                  "tap 10 20\n"
                                  "drag 0 0 30 60 0.05\n"
                                  "down 2 5 5\nmove 2 6 6\nup 2 7 7\n"
                                  "key back\n"
                                  "shot a.png\n"),
                            error))
        << error;
    const std::vector<std::string> expected = {
        "D@7:10,20", "U@8:10,20",  // after the 6-step wait
        "D@9:0,0",   "M@10:10,20", "M@11:20,40", "M@12:30,60", "U@13:30,60",  // 3 moves
        "D@14:5,5",  "M@15:6,6",   "U@16:7,7",   "K+",         "K-",
    };
    EXPECT_EQ(driver.seen, expected);
    EXPECT_EQ(driver.steps, 17);
    EXPECT_EQ(driver.shots, std::vector<std::string>{"a.png"});
}

TEST(ScriptPlayer, StopsAtQuitOrWhenTheAppEndedAndReportsAFailedShot) {
    struct Case {
        const char* script;
        int stopAfter;
        int steps;
        std::vector<std::string> shots;
        bool ok;
    };
    // In the first case quit drops the second wait and the shot, leaving 60 steps. In the second,
    // 10 s would be 600 steps, but the driver reports its end at 30 and the shot is not taken,
    // which still counts as success. In the third, the failed shot does not stop the script: the
    // wait and the next shot still run, and the failure shows in the result.
    const Case cases[] = {
        {"wait 1\nquit\nwait 1\nshot a.png\n", 1 << 30, 60, {}, true},
        {"wait 10\nshot a.png\n", 30, 30, {}, true},  // the app ended at step 30
        {"shot bad.png\nwait 0.5\nshot b.png\n", 1 << 30, 30, {"bad.png", "b.png"}, false},
    };
    for (const Case& c : cases) {
        test::Harness h;
        h.run(engine::Scene::create());
        RecordingDriver driver(h);
        driver.stopAfter = c.stopAfter;
        std::string error;
        bool ok = host::ScriptPlayer(driver).play(parse(c.script), error);
        EXPECT_EQ(ok, c.ok) << c.script;
        EXPECT_EQ(driver.steps, c.steps) << c.script;
        EXPECT_EQ(driver.shots, c.shots) << c.script;
        if (!c.ok) {
            EXPECT_NE(error.find("script line 1"), std::string::npos) << error;
        }
    }
}

namespace {
// Whether every touch that went down also came up, per finger, in the order seen.
bool everyTouchEnds(const std::vector<std::string>& seen, int& downs, int& backs) {
    int open = 0;  // the listener does not tell the finger apart: the balance is enough
    for (const std::string& s : seen) {
        if (s[0] == 'D') ++open, ++downs;
        if (s[0] == 'U') --open;
        if (s == "K+") ++backs;
        // An up with no finger down fails at once, even if a later down would even out the count.
        if (open < 0) return false;
    }
    return open == 0;
}
}  // namespace

TEST(ScriptPlayer, AMonkeyPlaysForItsTimeAndTheSameSeedRepeatsIt) {
    std::vector<std::string> runs[2];
    // Each run gets its own harness, driver and player, so the seed in the script is what the two
    // have in common.
    for (auto& seen : runs) {
        test::Harness h;
        h.run(engine::Scene::create());
        RecordingDriver driver(h);
        host::ScriptPlayer player(driver);
        std::string error;
        ASSERT_TRUE(player.play(parse("monkey 30 42\n"), error)) << error;
        // 30 s at 60 steps is 1800. The margin of 70 leaves room for a gesture begun just before
        // the time is up.
        EXPECT_NEAR(driver.steps, 30 * 60, 70) << "30 s, finishing its last gesture";
        int downs = 0, backs = 0;
        EXPECT_TRUE(everyTouchEnds(driver.seen, downs, backs));
        // Lower bounds show that the monkey really played; a run without touches would pass the
        // balance check.
        EXPECT_GT(downs, 20);
        EXPECT_GT(backs, 0);
        EXPECT_TRUE(h.logContains("monkey: 10 s")) << "it says what lives every 10 s";
        seen = driver.seen;
    }
    // Equal strings mean the same gestures at the same places on the same steps.
    EXPECT_EQ(runs[0], runs[1]);
}
