/*
 * Lets a script outside the app fix the clock, step the frames and watch the scenes. install()
 * reads the address and creates window.gamepackTest; it has to run before started() and
 * frameDone(), which write to that object. With the test clock on, step() calls into the module
 * once for each frame, and each frameDone() adds to the counters that the script reads.
 */
#include "host/web/WebTestClock.h"

#include <emscripten.h>

#include "engine/base/WallClock.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TransitionScene.h"
#include "engine/scene/Scene.h"

// The page's side: the options of its address and the window.gamepackTest object. JavaScript,
// which the C++ formatter would break.
// clang-format off
// A whole number of the address's query, or -1 when it has none.
EM_JS(double, webTestOption, (const char* name), {
    var value = Number(new URLSearchParams(location.search).get(UTF8ToString(name)) ?? NaN);
    return Number.isInteger(value) && value >= 0 ? value : -1;
});
EM_JS(void, webTestPublish, (int testClock), {
    var nextTask = function() {
        // A message wakes the promise in a new browser task. An already resolved promise would go
        // on within the same task, and waiting events would not get their turn.
        return new Promise(function(done) {
            var channel = new MessageChannel();
            channel.port1.onmessage = function() { done(); };
            channel.port2.postMessage(0);
        });
    };
    window.gamepackTest = {
        running: false,
        testClock: !!testClock,
        frames: 0,
        scene: "",
        scenes: [],
        firstFrameAt: null,
        stepMs: [],
        // One step a task, so that replies, storage and input reach the app between frames.
        step: async function(count) {
            if (!this.testClock) throw new Error("the page runs on its own clock (no ?test=1)");
            // Before started() has set running, the loop ends at once and no frame is drawn.
            for (var i = 0; i < count && this.running; ++i) {
                Module._gamepackTestStep();
                await nextTask();
            }
        }
    };
});
EM_JS(void, webTestStarted, (), { window.gamepackTest.running = true; });
// The step times keep the last 600 entries, the oldest dropping out first. A scene is recorded
// when its name changes, so the empty name of a transition leaves the previous scene in place.
EM_JS(void, webTestFrame, (double stepMs, const char* scene), {
    var test = window.gamepackTest;
    var now = performance.now();
    test.frames += 1;
    if (test.firstFrameAt === null) test.firstFrameAt = now;
    test.stepMs.push(stepMs);
    if (test.stepMs.length > 600) test.stepMs.shift();
    var name = UTF8ToString(scene);
    if (name && name !== test.scene) {
        test.scene = name;
        test.scenes.push({name: name, frame: test.frames, at: now});
    }
});
// clang-format on

namespace host {

namespace {
bool testClock = false;
}

void WebTestClock::install() {
    testClock = webTestOption("test") == 1;
    // A missing option reads as -1, which leaves 0 usable as a seed.
    if (double seed = webTestOption("seed"); seed >= 0)
        engine::WallClock::fix(static_cast<std::time_t>(seed));
    webTestPublish(testClock);
}

void WebTestClock::started() {
    webTestStarted();
}

bool WebTestClock::drivesFrames() {
    return testClock;
}

void WebTestClock::frameDone(double stepMilliseconds) {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The temporary string lives until the end of this statement, so its pointer holds for the
    // whole call.
    webTestFrame(stepMilliseconds, scene ? sceneName(*scene).c_str() : "");
}

std::string WebTestClock::sceneName(const engine::Scene& scene) {
    if (dynamic_cast<const engine::TransitionScene*>(&scene)) return "";
    const auto& children = scene.getChildren();
    return children.empty() ? scene.typeName() : children.front()->typeName();
}

}  // namespace host
