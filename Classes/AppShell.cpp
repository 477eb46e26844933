#include "Classes/AppShell.h"

#include "Classes/LogoScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/runtime/Director.h"

using engine::Director;

static_assert(AppShell::kDesignResolution.width == Director::kDesignSize.width &&
                  AppShell::kDesignResolution.height == Director::kDesignSize.height,
              "the engine's design area is the app's design resolution");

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
    engine::MusicEffectsPlayer::getInstance()->resumeBackgroundMusic();
    engine::AudioEngine::resumeAll();
}
