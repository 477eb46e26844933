/*
 * Tears the engine down in one pass and keeps no state of its own. Control runs straight through
 * the director, HTTP, audio, asset caches, settings and file utilities, then the font cache, the
 * application and the clock.
 */
#include "engine/runtime/EngineReset.h"

#include <optional>

#include "engine/assets/AnimationCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/base/Application.h"
#include "engine/base/WallClock.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Director.h"
#include "engine/storage/SettingsStore.h"
#include "engine/text/TextRasterizer.h"

namespace engine {

void EngineReset::everything() {
    Director::reset();
    HttpClient::destroyInstance();
    // Observers are set through static calls, so each is cleared by its own call beside the
    // destroyed instance.
    HttpClient::setRequestObserver(nullptr);
    HttpClient::setReplyObserver(nullptr);
    AudioEngine::end();
    MusicEffectsPlayer::end();
    Audio::setObserver(nullptr);
    Audio::setPathResolver(nullptr);
    Audio::useBackend(nullptr);
    // Caches go from composed to basic: animations, sprite frames, textures.
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    SettingsStore::destroyInstance();
    FileUtils::destroyInstance();
    TextRasterizer::clearFontCache();
    Application::reset();
    WallClock::fix(std::nullopt);
}

}  // namespace engine
