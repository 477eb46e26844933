/*
 * Runs the test layer's scene on the shared director, and stops or restarts the director, the
 * music and the audio engine together when the app changes between background and foreground.
 */
#include "host/TestSceneLauncher.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "host/RunnerTestLayer.h"

namespace host {

void TestSceneLauncher::launch() {
    engine::logTagged("runner", "starting the test scene");
    engine::Director::getInstance()->runWithScene(RunnerTestLayer::createScene());
}

void TestSceneLauncher::enterBackground() {
    engine::Director::getInstance()->pause();
    engine::MusicEffectsPlayer::getInstance()->pauseBackgroundMusic();
    engine::AudioEngine::pauseAll();
}

// Mirrors enterBackground call for call: whatever is paused there needs its counterpart here, or
// it stays paused.
void TestSceneLauncher::enterForeground() {
    engine::Director::getInstance()->resume();
    engine::MusicEffectsPlayer::getInstance()->resumeBackgroundMusic();
    engine::AudioEngine::resumeAll();
}

}  // namespace host
