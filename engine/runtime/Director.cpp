#include "engine/runtime/Director.h"

#include <chrono>

#include "engine/actions/ActionManager.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/AllocatorTuning.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/TransitionScene.h"
#include "engine/scene/Scene.h"

#include "engine/audio/Audio.h"
#include "engine/net/HttpClient.h"

namespace engine {

namespace {
std::unique_ptr<Director>& owner() {
    static std::unique_ptr<Director> director;
    return director;
}
// Set from construction to the end of the destructor's body, so nodes freed while the
// director tears its scenes down still unregister from it.
Director* g_current = nullptr;
}  // namespace

Director* Director::getInstance() {
    if (!g_current) owner() = std::make_unique<Director>();
    return g_current;
}

Director* Director::instanceIfExists() {
    return g_current;
}

void Director::reset() {
    owner().reset();
}

Director::Director() : actionManager_(std::make_unique<ActionManager>()) {
    g_current = this;
    scheduler_.setActionManager(actionManager_.get());
}

Director::~Director() {
    next_.reset();
    if (Ref<Scene> scene = std::move(running_)) {
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
    }
    eventDispatcher_.removeAllEventListeners();
    scheduler_.unscheduleAll();
    // Objects freed with the action manager (captured in callbacks) must not call back.
    g_current = nullptr;
}

void Director::runWithScene(Ref<Scene> scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::replaceScene(Ref<Scene> scene) {
    if (!scene) return;
    if (!running_) {
        runWithScene(std::move(scene));
        return;
    }
    next_ = std::move(scene);
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::step(float dt) {
    deliverInput();
    HttpClient::dispatchPendingResponses();
    Audio::update();  // sound-finished callbacks, on this thread like every other callback
    using Clock = std::chrono::steady_clock;
    const Clock::time_point ticks = Clock::now();
    if (!paused_) scheduler_.update(dt);
    const bool sceneChange = next_ != nullptr;
    if (next_) enterNextScene();
    // Pictures a scene shows only later decode once the scene it follows is gone.
    if (!sceneChangeUnderWay()) TextureCache::getInstance()->decodeHeldBack();
    lastFrameWork_.sceneMs =
        sceneChange ? std::chrono::duration<double, std::milli>(Clock::now() - ticks).count() : 0;
    totalTime_ += dt;
    ++frames_;
    if (renderer_ && animating_) draw();
    lastFrameWork_.at = totalTime_;
    lastFrameWork_.pictures = PictureWork::take();
}

// The usual order of hooks: the old scene leaves (exit-transition-start, exit, cleanup)
// before the new one enters. A transition scene runs the hooks of the scenes it shows.
void Director::enterNextScene() {
    Ref<Scene> next = std::move(next_);
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;
    Ref<Scene> old = std::move(running_);
    if (old && !nextIsTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    running_ = std::move(next);
    // Freed before the new scene enters (unless a transition or someone else holds it), so
    // two heavy scenes are never alive at once.
    old = nullptr;
    if (renderer_) renderer_->releaseIdleResources();
    AllocatorTuning::releaseFreeMemory();  // what it freed, back to the system
    // The scene a transition showed has entered already.
    if (!running_->isRunning()) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

// Pictures the decoder finished get their GPU copy here, a few a frame, so the frame that first
// draws them finds them there. What the budget leaves waits for the next frame (or its draw).
// Once every picture asked for is on the GPU, the pages their decoded pixels took go back to
// the system: they were allocated on the decoder's thread, whose heap the main thread's
// allocations do not reuse.
void Director::uploadDecodedPictures() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    TextureCache* cache = TextureCache::getInstance();
    for (Texture2D* texture : cache->decodedTextures()) {
        if (Clock::now() - start > kUploadBudget) break;
        renderer_->uploadTexture(texture);
    }
    if (cache->decoding()) {
        picturesArrived_ = true;
    } else if (picturesArrived_) {
        picturesArrived_ = false;
        AllocatorTuning::releaseFreeMemory();
    }
}

void Director::draw() {
    renderer_->beginFrame(kDesignSize);
    uploadDecodedPictures();
    if (running_) running_->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
}

bool Director::sceneChangeUnderWay() const {
    return dynamic_cast<TransitionScene*>(running_.get()) != nullptr ||
           dynamic_cast<TransitionScene*>(next_.get()) != nullptr;
}

void Director::injectTouchBegan(int id, Vec2 location) {
    input_.push_back({InputEvent::Kind::Touch, TouchPhase::Began, id, location});
}

void Director::injectTouchMoved(int id, Vec2 location) {
    input_.push_back({InputEvent::Kind::Touch, TouchPhase::Moved, id, location});
}

void Director::injectTouchEnded(int id, Vec2 location) {
    input_.push_back({InputEvent::Kind::Touch, TouchPhase::Ended, id, location});
}

void Director::injectTouchCancelled(int id, Vec2 location) {
    input_.push_back({InputEvent::Kind::Touch, TouchPhase::Cancelled, id, location});
}

void Director::injectKeyPressed(KeyCode key) {
    input_.push_back({InputEvent::Kind::KeyPressed, TouchPhase::Began, 0, {}, key});
}

void Director::injectKeyReleased(KeyCode key) {
    input_.push_back({InputEvent::Kind::KeyReleased, TouchPhase::Began, 0, {}, key});
}

void Director::cancelTouches() {
    std::map<int, Touch> down;
    down.swap(touches_);  // forgotten first: a claimer may inject or cancel again
    for (auto& [platformId, touch] : down)
        eventDispatcher_.dispatchTouch(TouchPhase::Cancelled, touch);
}

void Director::deliverInput() {
    if (input_.empty()) return;  // most frames: no need to build (and free) an empty queue
    std::deque<InputEvent> events;
    events.swap(input_);
    for (const InputEvent& event : events) {
        if (sceneChangeUnderWay()) {  // input is dropped during a fade
            // Fingers that went down before the fade are forgotten, so their ids are free.
            touches_.clear();
            continue;
        }
        if (event.kind == InputEvent::Kind::Touch) {
            deliverTouch(event);
        } else {
            eventDispatcher_.dispatchKey(event.key, event.kind == InputEvent::Kind::KeyPressed);
        }
    }
}

bool Director::touchIdInUse(int id) const {
    for (const auto& [platformId, touch] : touches_) {
        if (touch.id == id) return true;
    }
    return false;
}

void Director::deliverTouch(const InputEvent& event) {
    auto it = touches_.find(event.platformId);
    if (event.phase == TouchPhase::Began) {
        if (it != touches_.end()) return;  // already down: a platform glitch, ignore
        int id = 0;
        while (touchIdInUse(id))
            ++id;
        Touch touch{id, event.location, event.location, event.location};
        it = touches_.emplace(event.platformId, touch).first;
    } else {
        if (it == touches_.end()) return;  // never went down (or dropped during a fade)
        it->second.previousLocation = it->second.location;
        it->second.location = event.location;
    }
    Touch touch = it->second;
    if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) {
        touches_.erase(it);
    }
    eventDispatcher_.dispatchTouch(event.phase, touch);
}

}  // namespace engine
