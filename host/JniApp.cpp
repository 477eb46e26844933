/*
 * Runs the app inside a JVM process, from start() through step() and input calls to stop(). The
 * running_ flag gates them: before a start and after a stop, input and window moments are ignored.
 * It owns the GL context and the renderer built on it, while the Director gets only a raw pointer,
 * so both must outlive the scenes.
 */
#include "host/JniApp.h"

#include <algorithm>

#include "Classes/AppShell.h"
#include "Classes/HostBridge.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/Audio.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/render/gl/CurrentGlContext.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineReset.h"
#include "host/JniHost.h"
#include "host/StartupEntry.h"

using engine::Director;

namespace host {

JniApp& JniApp::instance() {
    static JniApp app;
    return app;
}

bool JniApp::start(const StartOptions& options) {
    if (running_) {
        engine::log("JniApp: the app is already running");
        return false;
    }
    // The bridge installed below needs the JVM, so without one nothing is set up.
    if (!vm_) {
        engine::log("JniApp: started before the library was loaded by a JVM");
        return false;
    }
    engine::Application::reset();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({options.contentDir});
    // An empty directory keeps the writable path that FileUtils already has.
    if (!options.writableDir.empty()) files->setWritablePath(options.writableDir);
    engine::Audio::setPathResolver([](const std::string& file) {
        std::string path = engine::FileUtils::getInstance()->findFullPath(file);
        // A name that is not found is passed on unchanged.
        return path.empty() ? file : path;
    });
    if (!openRenderer(options)) return false;
    if (options.headless)
        engine::Audio::useBackend(nullptr);  // recorded, not played
    else
        engine::Audio::useMixer();
    HostBridge::install(std::make_unique<JniHost>(vm_, options.hostClass));
    // Comes after openRenderer(), as it passes the size to the context, and before the launch.
    resize(options.width, options.height);
    startGamePack();
    currentAppShell()->applicationDidFinishLaunching();
    // Set last, so steps and touches arriving during the launch are ignored.
    running_ = true;
    return true;
}

bool JniApp::openRenderer(const StartOptions& options) {
    if (options.headless) {
        // Headless runs draw at the design size, whatever surface size the options give.
        context_ = std::make_unique<engine::EglContext>(int(Director::kDesignSize.width),
                                                        int(Director::kDesignSize.height));
    } else {
        context_ = std::make_unique<engine::CurrentGlContext>(options.width, options.height);
    }
    if (context_->isValid()) renderer_ = std::make_unique<engine::GlRenderer>(*context_);
    if (!renderer_ || !renderer_->isValid()) {
        engine::log("JniApp: no renderer; the app is not started");
        // The renderer refers to the context, so it is released first. With both gone and running_
        // still false, start() can be called again.
        renderer_.reset();
        context_.reset();
        return false;
    }
    Director::getInstance()->setRenderer(renderer_.get());
    return true;
}

std::optional<int> JniApp::step(float seconds) {
    if (!running_) return engine::Application::exitCode();
    // Once an exit code is set no more frames run. It is read again below, because this very step
    // may have set it.
    if (!engine::Application::exitCode()) Director::getInstance()->step(seconds);
    return engine::Application::exitCode();
}

void JniApp::resize(int width, int height) {
    // At least 1, because toDesign() divides by both sizes.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    // The cast gives null for the headless context, which keeps its size.
    if (auto* surface = dynamic_cast<engine::CurrentGlContext*>(context_.get()))
        surface->resize(width_, height_);
}

void JniApp::enterBackground() {
    if (running_) currentAppShell()->applicationDidEnterBackground();
}

void JniApp::enterForeground() {
    if (running_) currentAppShell()->applicationWillEnterForeground();
}

void JniApp::backKey() {
    if (!running_) return;
    // Press and release are sent as a pair, since the call stands for a whole key stroke.
    Director::getInstance()->injectKeyPressed(engine::KeyCode::Back);
    Director::getInstance()->injectKeyReleased(engine::KeyCode::Back);
}

// The design area is stretched over the whole surface in x and y independently.
engine::Vec2 JniApp::toDesign(float x, float y) const {
    const engine::Size design = Director::kDesignSize;
    // The y axis is turned over: on a surface 800 high, a touch at y = 0 lands at the full design
    // height and one at y = 800 lands at 0. In x, 100 of 400 becomes a quarter of the design
    // width.
    return {x * design.width / float(width_),
            (float(height_) - y) * design.height / float(height_)};
}

void JniApp::touch(int action, int id, float x, float y) {
    if (!running_) return;
    Director* director = Director::getInstance();
    const engine::Vec2 at = toDesign(x, y);
    switch (action) {
        case kDown:
            director->injectTouchBegan(id, at);
            break;
        case kMove:
            director->injectTouchMoved(id, at);
            break;
        case kUp:
            director->injectTouchEnded(id, at);
            break;
        case kCancel:
            director->injectTouchCancelled(id, at);
            break;
        default:
            engine::log("JniApp: unknown touch action %d", action);
    }
}

void JniApp::stop() {
    if (!running_) return;
    // Cleared first, so calls that arrive during the teardown do nothing.
    running_ = false;
    // The scenes and caches go while the GL context still lives.
    engine::EngineReset::everything();
    // Removed only after the scenes are gone, so they can still reach the host while they are torn
    // down.
    HostBridge::install(nullptr);
    // Released before the context it was built on.
    renderer_.reset();
    context_.reset();
}

}  // namespace host
