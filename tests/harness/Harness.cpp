/*
 * Drives the engine without a window by injecting input into the director and stepping it by fixed
 * frames. The constructor resets the singletons first and then points files, settings, audio, log
 * and clock at test-owned replacements; the destructor resets them again while those replacements
 * still exist. Scene changes and input helpers end in frames(), so their effects can be checked as
 * soon as they return. Lookups walk the running scene afresh on each call and hand out plain
 * pointers, which stay valid only as long as the nodes do.
 */
#include "harness/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/assets/AnimationCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/EngineReset.h"
#include "engine/runtime/TransitionScene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/text/TextRasterizer.h"

using namespace engine;

namespace test {

namespace {
std::string makeTempDir() {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string.
    // The result ends in a slash because file names are appended directly; it is empty if the
    // directory could not be made.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "gamepack-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern + "/";
}

// Lists a node before its descendants. A transition's outgoing scene comes before its incoming
// one, so during a transition a first-match lookup prefers the outgoing scene. The node must not
// be null.
void collect(Node* node, std::vector<Node*>& out) {
    out.push_back(node);
    if (auto* transition = dynamic_cast<TransitionScene*>(node)) {
        collect(transition->getOutScene(), out);
        collect(transition->getInScene(), out);
    }
    for (const auto& child : node->getChildren())
        collect(child.get(), out);
}
}  // namespace

std::string Harness::defaultContentDir() {
    return GAMEPACK_HARNESS_CONTENT_DIR;
}

Harness::Harness(std::string contentDir) : contentDir_(std::move(contentDir)) {
    resetSingletons();
    logSink_ = LogSinks::add([this](const std::string& line) { logLines_.push_back(line); });
    LogSinks::setEchoToStderr(false);
    writableDir_ = makeTempDir();
    FileUtils::getInstance()->setSearchPaths({contentDir_});
    FileUtils::getInstance()->setWritablePath(writableDir_);
    SettingsStore::getInstance()->setFilePath(writableDir_ + "settings.json");
    Audio::useBackend(std::make_unique<RecorderAudioBackend>());
    // A file that is not found keeps the name it was asked for, so the backend never receives an
    // empty path.
    Audio::setPathResolver([](const std::string& file) {
        std::string path = FileUtils::getInstance()->findFullPath(file);
        return path.empty() ? file : path;
    });
    WallClock::fix(kFixedClock);
    // The director gets a pointer to a member of this object, so it must let go of it before the
    // harness is destroyed.
    director().setRenderer(&renderer_);
}

Harness::~Harness() {
    // Reset comes first, while the renderer and the log sink are still alive for anything the
    // teardown touches. The sink captures this, so it has to be removed before the members go.
    resetSingletons();
    LogSinks::remove(logSink_);
    LogSinks::setEchoToStderr(true);
    if (!writableDir_.empty()) {
        std::error_code ignored;
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        std::filesystem::remove_all(writableDir_, ignored);
    }
}

void Harness::resetSingletons() {
    EngineReset::everything();
}

RecorderAudioBackend& Harness::audio() {
    return *Audio::recorder();
}

SettingsStore& Harness::settings() {
    return *SettingsStore::getInstance();
}

void Harness::run(Ref<Scene> scene) {
    if (director().getRunningScene()) {
        director().replaceScene(std::move(scene));
    } else {
        director().runWithScene(std::move(scene));
    }
    frames(1);
}

void Harness::step(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.15 s gives 9 frames even if the division lands
    // just under 9. A step of 0.001 s would round to 0 and is raised to 1.
    int count = static_cast<int>(seconds / kFrame + 0.5f);
    frames(count < 1 ? 1 : count);
}

void Harness::frames(int count) {
    for (int i = 0; i < count; ++i)
        director().step(kFrame);
}

void Harness::tap(Vec2 at) {
    down(0, at);
    up(0, at);
}

void Harness::down(int id, Vec2 at) {
    director().injectTouchBegan(id, at);
    frames(1);
}

void Harness::move(int id, Vec2 at) {
    director().injectTouchMoved(id, at);
    frames(1);
}

void Harness::up(int id, Vec2 at) {
    director().injectTouchEnded(id, at);
    frames(1);
}

void Harness::drag(Vec2 from, Vec2 to, float seconds) {
    int count = static_cast<int>(seconds / kFrame + 0.5f);
    if (count < 1) count = 1;
    down(0, from);
    // The last move has i equal to count and so lands on the end point before the release. A drag
    // of 0.1 s makes 6 moves and takes 8 frames with the press and release.
    for (int i = 1; i <= count; ++i)
        move(0, from + (to - from) * (float(i) / count));
    up(0, to);
}

void Harness::backKey() {
    director().injectKeyPressed(KeyCode::Back);
    director().injectKeyReleased(KeyCode::Back);
    frames(1);
}

std::vector<Node*> Harness::allNodes() const {
    std::vector<Node*> nodes;
    // With no running scene the list stays empty, and the lookups built on it return null.
    if (Scene* scene = Director::getInstance()->getRunningScene()) collect(scene, nodes);
    return nodes;
}

Node* Harness::findByTag(int tag) const {
    for (Node* n : allNodes()) {
        if (n->getTag() == tag) return n;
    }
    return nullptr;
}

Node* Harness::findByName(std::string_view name) const {
    for (Node* n : allNodes()) {
        if (n->getName() == name) return n;
    }
    return nullptr;
}

bool Harness::logContains(std::string_view text) const {
    for (const auto& line : logLines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace test
