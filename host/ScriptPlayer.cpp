#include "host/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace host {

namespace {
using Kind = ScriptCommand::Kind;

engine::Director& director() {
    return *engine::Director::getInstance();
}
}  // namespace

int ScriptPlayer::stepsFor(float seconds) {
    return static_cast<int>(std::lround(double(seconds) / double(kStep)));
}

bool ScriptPlayer::play(const Script& script, std::string& error) {
    bool allWritten = true;
    for (const ScriptCommand& command : script.commands()) {
        if (driver_.finished()) break;
        std::string failure;
        bool goOn = run(command, failure);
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
            if (!driver_.shot(c.file)) error = "cannot write the screenshot " + c.file;
            break;
        case Kind::Dump:
            if (!driver_.dump(c.file)) error = "cannot write the scene dump " + c.file;
            break;
        case Kind::Quit:
            return false;
    }
    return true;
}

void ScriptPlayer::steps(int count) {
    for (int i = 0; i < count && !driver_.finished(); ++i)
        driver_.step();
}

void ScriptPlayer::tap(float x, float y) {
    director().injectTouchBegan(0, {x, y});
    steps(1);
    director().injectTouchEnded(0, {x, y});
    steps(1);
}

// Down at the start, one move every step along the line, up at the end point.
void ScriptPlayer::drag(const ScriptCommand& c) {
    engine::Vec2 from{c.x, c.y}, to{c.x2, c.y2};
    director().injectTouchBegan(0, from);
    steps(1);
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

void ScriptPlayer::backKey() {
    director().injectKeyPressed(engine::KeyCode::Back);
    director().injectKeyReleased(engine::KeyCode::Back);
    steps(1);
}

}  // namespace host
