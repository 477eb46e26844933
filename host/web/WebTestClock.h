#pragma once
// What the browser tests and the benchmark see of the page. The page's address may ask for
//   ?seed=N   the wall clock fixed at N, as the desktop runner's --seed (every shuffle alike)
//   ?test=1   the test clock: the frame loop leaves the director alone and the page steps it
//             in frames of exactly 1/60 s, as the runner's scripts do
// In every mode `window.gamepackTest` shows the frames drawn, the running scene and the scenes
// so far (name, frame, page time), the time of the first frame and the last steps' times;
// `gamepackTest.step(n)` (test clock only) draws n frames, one a task, and resolves.

#include <string>

namespace engine {
class Scene;
}

namespace host {

class WebTestClock {
  public:
    static constexpr float kStep = 1.0f / 60;

    // Reads the page's address; before the app starts, so that the seed holds from its start.
    static void install();
    static void started();  // the app runs: tests may step it now
    static bool drivesFrames();

    // After each director step, with the time the step took.
    static void frameDone(double stepMilliseconds);

    // The class name of the scene's top layer (its first child), or of the scene itself;
    // empty for a transition, which is no scene of its own.
    static std::string sceneName(const engine::Scene& scene);
};

}  // namespace host
