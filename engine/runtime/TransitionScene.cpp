/*
 * Holds the old and new scenes and forwards its own lifecycle calls to them. Updates add up time
 * until finish hands the new scene to the director; finished_ then tells onExit and cleanup
 * whether that scene lives on.
 */
#include "engine/runtime/TransitionScene.h"

#include <algorithm>

#include "engine/runtime/Director.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Ref<Scene> scene) {
    Scene::init();
    duration_ = std::max(duration, 0.0f);
    // Empty scenes stand in for missing ones, so the hooks need no null checks.
    in_ = scene ? std::move(scene) : Scene::create();
    Scene* running = Director::getInstance()->getRunningScene();
    out_ = running ? Ref<Scene>(running) : Scene::create();
    return true;
}

float TransitionScene::progress() const {
    return duration_ > 0 ? std::min(elapsed_ / duration_, 1.0f) : 1.0f;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    out_->onExitTransitionDidStart();
    in_->onEnter();
    scheduleUpdate();
}

void TransitionScene::onExit() {
    Scene::onExit();
    out_->onExit();
    if (finished_) {
        in_->onEnterTransitionDidFinish();
    } else {
        // Another scene replaced the transition before it ended: the new scene leaves too.
        in_->onExitTransitionDidStart();
        in_->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    out_->cleanup();
    // After a normal finish the new scene is the running one and must keep its state.
    if (!finished_) in_->cleanup();
}

void TransitionScene::update(float dt) {
    elapsed_ += dt;
    if (elapsed_ >= duration_) finish();
}

void TransitionScene::finish() {
    if (finished_) return;
    // Set before replaceScene, as onExit and cleanup read it.
    finished_ = true;
    Director::getInstance()->replaceScene(in_);
}

}  // namespace engine
