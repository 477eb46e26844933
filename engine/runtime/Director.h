#pragma once
// The director: one running scene, the frame step, the scheduler, the action manager and the
// event dispatcher. Everything happens in step(dt): queued input is delivered, finished HTTP
// replies and sound-finished callbacks are handed out, the scheduler ticks (actions, timers,
// updates), a requested scene change takes place, and the running scene is drawn when a
// renderer is attached and drawing is on.

#include <chrono>
#include <deque>
#include <map>
#include <memory>

#include "engine/assets/PictureWork.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/KeyCode.h"
#include "engine/runtime/Scheduler.h"

namespace engine {

class ActionManager;
class Renderer;
class Scene;

// What a step did besides its usual work, for frame timing: the scene built (the ticks and
// the scene change of a step that changed scenes) and the pictures decoded and uploaded.
struct FrameWork {
    double at = 0;  // simulated seconds when the step ended
    double sceneMs = 0;
    PictureWork pictures;
};

class Director {
  public:
    static constexpr Size kDesignSize{1024, 614};

    static Director* getInstance();       // created on first use
    static Director* instanceIfExists();  // null after reset() until the next getInstance()
    static void reset();                  // frees the scenes and everything the director owns

    void runWithScene(Ref<Scene> scene);  // the first scene, entered at once
    // Becomes the running scene during the next step, after the scheduler ticked. The old
    // scene leaves (exit hooks, cleanup) and is freed unless someone else holds it.
    void replaceScene(Ref<Scene> scene);
    Scene* getRunningScene() const { return running_.get(); }

    Size getWinSize() const { return kDesignSize; }
    Size getVisibleSize() const { return kDesignSize; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }  // null: nothing is drawn
    Renderer* getRenderer() const { return renderer_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    void pause();  // timers, updates and actions stop; drawing goes on
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation() { animating_ = false; }  // no drawing
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    void step(float dt);  // one frame of `dt` simulated seconds (see the top of this file)
    double totalTime() const { return totalTime_; }  // simulated seconds stepped so far
    const FrameWork& lastFrameWork() const { return lastFrameWork_; }
    unsigned long frameCount() const { return frames_; }

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() { return &eventDispatcher_; }

    // Input in design points, queued and delivered at the start of the next step. `id` is
    // the platform's finger id; listeners see the lowest free touch id instead.
    void injectTouchBegan(int id, Vec2 location);
    void injectTouchMoved(int id, Vec2 location);
    void injectTouchEnded(int id, Vec2 location);
    void injectTouchCancelled(int id, Vec2 location);
    void injectKeyPressed(KeyCode key);
    void injectKeyReleased(KeyCode key);
    // Ends every finger that is down now with a cancel to its claimers (when the game behind
    // a popup must stop following it); the finger's later moves and lift reach no one.
    void cancelTouches();

    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

  private:
    static constexpr std::chrono::microseconds kUploadBudget{4000};

    struct InputEvent {
        enum class Kind { Touch, KeyPressed, KeyReleased } kind;
        TouchPhase phase = TouchPhase::Began;
        int platformId = 0;
        Vec2 location;
        KeyCode key = KeyCode::None;
    };

    void deliverInput();
    void deliverTouch(const InputEvent& event);
    bool sceneChangeUnderWay() const;  // a transition runs or is about to
    bool touchIdInUse(int id) const;
    void enterNextScene();
    void uploadDecodedPictures();
    void draw();

    // Declared first so they outlive the scenes, whose nodes unregister from them.
    Scheduler scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    EventDispatcher eventDispatcher_;

    Ref<Scene> running_;
    Ref<Scene> next_;
    Renderer* renderer_ = nullptr;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool paused_ = false;
    bool animating_ = true;
    double totalTime_ = 0;
    unsigned long frames_ = 0;
    FrameWork lastFrameWork_;
    bool picturesArrived_ = false;  // decoded pictures came in since the heap was last trimmed

    std::deque<InputEvent> input_;
    std::map<int, Touch> touches_;  // by platform id
};

}  // namespace engine
