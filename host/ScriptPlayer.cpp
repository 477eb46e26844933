/*
 * Turns script commands into injected input and counted frames. play goes through the commands in
 * order and hands each to run, which injects touches or keys into the director and then steps the
 * driver. Simulated time passes only through steps, which asks the driver before each frame
 * whether the app has ended. The monkey command plays generated gestures the same way and logs
 * counts of living objects as it goes.
 */
#include "host/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "host/Monkey.h"

namespace host {

namespace {
using Kind = ScriptCommand::Kind;

engine::Director& director() {
    return *engine::Director::getInstance();
}
}  // namespace

int ScriptPlayer::stepsFor(float seconds) {
    // Rounding matters because kStep is a float slightly above 1/60: 0.5 s divides to just under
    // 30, which a plain cast would cut to 29. A wait of 0.008 s rounds to no frame at all, and the
    // longest one gives about 60 million, which fits an int.
    return static_cast<int>(std::lround(double(seconds) / double(kStep)));
}

bool ScriptPlayer::play(const Script& script, std::string& error) {
    bool allWritten = true;
    for (const ScriptCommand& command : script.commands()) {
        if (driver_.finished()) break;
        std::string failure;
        bool goOn = run(command, failure);
        // Keeps the first failure only. Later commands still run, so one unwritable shot does not
        // cost the rest of the script.
        if (!failure.empty() && allWritten) {
            error = "script line " + std::to_string(command.line) + ": " + failure;
            allWritten = false;
        }
        if (!goOn) break;
    }
    return allWritten;
}

bool ScriptPlayer::run(const ScriptCommand& c, std::string& error) {
    switch (c.kind) {
        case Kind::Wait:
            steps(stepsFor(c.seconds));
            break;
        case Kind::Tap:
            tap(c.x, c.y);
            break;
        case Kind::Down:
            director().injectTouchBegan(c.id, {c.x, c.y});
            steps(1);
            break;
        case Kind::Move:
            director().injectTouchMoved(c.id, {c.x, c.y});
            steps(1);
            break;
        case Kind::Up:
            director().injectTouchEnded(c.id, {c.x, c.y});
            steps(1);
            break;
        case Kind::Drag:
            drag(c);
            break;
        case Kind::KeyBack:
            backKey();
            break;
        case Kind::Shot:
            // Takes no step of its own, so the picture shows the state left by the commands before
            // it.
            if (!driver_.shot(c.file)) error = "cannot write the screenshot " + c.file;
            break;
        case Kind::Dump:
            if (!driver_.dump(c.file)) error = "cannot write the scene dump " + c.file;
            break;
        case Kind::Quit:
            return false;
        case Kind::Monkey:
            monkey(c);
            break;
    }
    return true;
}

void ScriptPlayer::steps(int count) {
    for (int i = 0; i < count && !driver_.finished(); ++i)
        driver_.step();
}

void ScriptPlayer::tap(float x, float y) {
    director().injectTouchBegan(0, {x, y});
    // A frame between the two injections lets the app see the finger down before it lifts. A tap
    // therefore lasts two frames.
    steps(1);
    director().injectTouchEnded(0, {x, y});
    steps(1);
}

// Down at the start, one move every step along the line, up at the end point.
void ScriptPlayer::drag(const ScriptCommand& c) {
    engine::Vec2 from{c.x, c.y}, to{c.x2, c.y2};
    director().injectTouchBegan(0, from);
    steps(1);
    // At least one move, so a drag of 0 s still reaches its end point and the division below never
    // meets zero. A drag of 0.05 s from x 100 to 400 makes three moves, to 200, 300 and 400, and
    // five frames in all.
    int moves = std::max(1, stepsFor(c.seconds));
    for (int i = 1; i <= moves && !driver_.finished(); ++i) {
        float f = float(i) / float(moves);
        director().injectTouchMoved(0,
                                    {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        steps(1);
    }
    director().injectTouchEnded(0, to);
    steps(1);
}

// Gestures until the time is up; every ten simulated seconds a log line says how many nodes
// and textures are alive, so a long run shows whether anything piles up.
void ScriptPlayer::monkey(const ScriptCommand& c) {
    Monkey monkey(c.seed, director().getWinSize());
    const int total = stepsFor(c.seconds);
    int done = 0, nextReport = 0;
    // The time is checked between gestures, not inside them, so the last gesture plays to its end
    // and may run past the total.
    while (done < total && !driver_.finished()) {
        for (const Monkey::Frame& frame : monkey.nextGesture()) {
            for (const Monkey::Touch& t : frame.touches) {
                if (t.phase == Monkey::Touch::Phase::Down) director().injectTouchBegan(t.id, t.at);
                if (t.phase == Monkey::Touch::Phase::Move) director().injectTouchMoved(t.id, t.at);
                if (t.phase == Monkey::Touch::Phase::Up) director().injectTouchEnded(t.id, t.at);
            }
            if (frame.backKey) {
                director().injectKeyPressed(engine::KeyCode::Back);
                director().injectKeyReleased(engine::KeyCode::Back);
            }
            steps(1);
            // nextReport starts at 0, so the first report follows the very first frame. The next
            // ones come at frames 600, 1200 and so on.
            if (++done >= nextReport) {
                reportLiving(done);
                nextReport += stepsFor(10);
            }
        }
    }
    // No finger stays down after the monkey.
    director().injectTouchEnded(0, {0, 0});
    director().injectTouchEnded(1, {0, 0});
    // Delivers the two touch ends in a frame that is not counted in the monkey's time.
    steps(1);
}

void ScriptPlayer::reportLiving(int step) {
    int nodes = 0;
    // Without a running scene the node count stays 0.
    if (engine::Scene* scene = director().getRunningScene()) nodes = countNodes(*scene);
    engine::log("monkey: %.0f s, %d nodes, %zu textures, %ld live objects",
                double(step) * double(kStep), nodes,
                engine::TextureCache::getInstance()->textureCount(), engine::Object::liveObjects());
}

int ScriptPlayer::countNodes(const engine::Node& node) {
    // Starts at 1 for the node itself, so a scene with two childless children counts 3.
    int count = 1;
    for (const auto& child : node.getChildren())
        count += countNodes(*child);
    return count;
}

void ScriptPlayer::backKey() {
    // Press and release go into the same frame.
    director().injectKeyPressed(engine::KeyCode::Back);
    director().injectKeyReleased(engine::KeyCode::Back);
    steps(1);
}

}  // namespace host
