/*
 * Turns the host's three life-cycle calls into director and audio calls. Launch configures the
 * director and then gives it the first scene. The return to the foreground undoes the background
 * steps, but looks for a paused GameScene before it lets sounds go on.
 */
#include "Classes/AppShell.h"

#include "Classes/GameScene.h"
#include "Classes/LogoScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

using engine::Director;
using engine::Scene;

// Breaks the build if one of the two sizes is changed without the other.
static_assert(AppShell::kDesignResolution.width == Director::kDesignSize.width &&
                  AppShell::kDesignResolution.height == Director::kDesignSize.height,
              "the engine's design area is the app's design resolution");

namespace {
// A game behind its pause panel keeps its sounds paused until the panel closes.
bool runningGameIsPaused() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    // Looks only at direct children of the running scene; a GameScene nested deeper would count as
    // not paused.
    for (const engine::Ref<engine::Node>& child : scene->getChildren()) {
        if (auto* game = dynamic_cast<GameScene*>(child.get())) return game->isPaused;
    }
    return false;
}
}  // namespace

AppShell::GLContextAttrs AppShell::glContextAttrs() {
    return {};
}

bool AppShell::applicationDidFinishLaunching() {
    // The window ("My Game") belongs to the host; the engine maps it onto the design area.
    Director* director = Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(LogoScene::createScene());
    return true;
}

void AppShell::applicationDidEnterBackground() {
    Director* director = Director::getInstance();
    director->pause();
    director->stopAnimation();
    engine::MusicEffectsPlayer::getInstance()->pauseBackgroundMusic();
    engine::AudioEngine::pauseAll();
}

void AppShell::applicationWillEnterForeground() {
    Director* director = Director::getInstance();
    director->startAnimation();
    director->resume();
    // The director already runs again here, so the pause panel can be used; only the audio is held
    // back.
    if (runningGameIsPaused()) return;
    engine::MusicEffectsPlayer::getInstance()->resumeBackgroundMusic();
    engine::AudioEngine::resumeAll();
}
