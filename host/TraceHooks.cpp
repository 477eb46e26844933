/*
 * Turns engine callbacks into trace events that all go to the one writer handed in, which must
 * outlive this object. The constructor registers the observers and the log sink, and the
 * destructor removes them. Scenes are polled instead: the running scene is compared with the last
 * one written.
 */
#include "host/TraceHooks.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TransitionScene.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"

namespace host {

namespace {
// The value is widened first, so the rounding and the division both happen in double: 0.3f becomes
// about 300.00001, then 300, then 0.3.
double rounded(float value) {  // 0.3f as 0.3, not 0.30000001192092896
    return std::round(double(value) * 1000.0) / 1000.0;
}

// A volume change becomes its own event type and returns early. In a sound event the file is left
// out when empty, loop and volume appear only for "play", and id only when it is not negative, so
// id 0 is still written.
TraceEvent audioEvent(const engine::AudioEntry& entry) {
    if (entry.isVolumeChange()) {
        TraceEvent event("volume");
        event.add("facility", entry.facility).add("value", rounded(entry.volume));
        return event;
    }
    TraceEvent event("sound");
    event.add("facility", entry.facility).add("op", entry.op);
    if (!entry.file.empty()) event.add("file", entry.file);
    if (entry.op == "play") event.add("loop", entry.loop).add("volume", rounded(entry.volume));
    if (entry.id >= 0) event.add("id", entry.id);
    return event;
}
}  // namespace

TraceHooks::TraceHooks(TraceWriter& trace) : trace_(trace) {
    watchAudio();
    watchSettings();
    watchHttp();
    watchLog();
}

// The registered lambdas hold a plain this pointer; one left behind would call into a destroyed
// object at the next engine event.
TraceHooks::~TraceHooks() {
    engine::LogSinks::remove(logSink_);
    engine::Audio::setObserver(nullptr);
    engine::HttpClient::setRequestObserver(nullptr);
    engine::HttpClient::setReplyObserver(nullptr);
    engine::SettingsStore::getInstance()->setObserver(nullptr);
    engine::SettingsStore::getInstance()->setFlushObserver(nullptr);
}

void TraceHooks::watchAudio() {
    engine::Audio::setObserver(
        [this](const engine::AudioEntry& entry) { trace_.write(audioEvent(entry)); });
}

void TraceHooks::watchSettings() {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setObserver([this](const std::string& key, const std::string& value) {
        trace_.write(TraceEvent("setting").add("key", key).add("value", value));
    });
    // A flush shares the "setting" type but carries op in place of key and value, which is how a
    // reader tells the two apart.
    store->setFlushObserver([this] { trace_.write(TraceEvent("setting").add("op", "flush")); });
}

void TraceHooks::watchHttp() {
    engine::HttpClient::setRequestObserver([this](const engine::HttpRequest& request) {
        // The body is passed with its length, so it needs no terminator, and the view only has to
        // last until add has stored its own string.
        const auto& body = request.body();
        trace_.write(TraceEvent("http")
                         .add("method", request.methodName())
                         .add("url", request.url())
                         .add("body", std::string_view(body.data(), body.size())));
    });
    // Of the reply body only the size is traced. A response without a request gets an empty url.
    engine::HttpClient::setReplyObserver([this](const engine::HttpResponse& response) {
        trace_.write(TraceEvent("http-reply")
                         .add("url", response.request() ? response.request()->url() : "")
                         .add("status", static_cast<long long>(response.statusCode()))
                         .add("size", static_cast<long long>(response.body().size()))
                         .add("succeeded", response.succeeded()));
    });
}

void TraceHooks::watchLog() {
    // Log lines may come from the HTTP worker; the writer serialises them.
    logSink_ = engine::LogSinks::add(
        [this](const std::string& line) { trace_.write(TraceEvent("log").add("text", line)); });
}

void TraceHooks::checkRunningScene() {
    engine::Director* director = engine::Director::instanceIfExists();
    engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene || scene == lastScene_) return;
    // Returning before lastScene_ changes keeps the scene from before the transition: going from A
    // through a transition to B writes A and B, while a transition that ends at A again writes
    // nothing new.
    if (dynamic_cast<engine::TransitionScene*>(scene)) return;
    lastScene_ = scene;
    trace_.write(TraceEvent("scene").add("name", sceneName(*scene)));
}

void TraceHooks::hostCall(const std::string& method, const std::string& arg,
                          const std::string& result) {
    trace_.write(TraceEvent("host").add("method", method).add("arg", arg).add("result", result));
}

std::string TraceHooks::sceneName(const engine::Scene& scene) {
    const auto& children = scene.getChildren();
    return children.empty() ? scene.typeName() : children.front()->typeName();
}

}  // namespace host
