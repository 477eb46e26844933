#include "host/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "Classes/AppConfig.h"
#include "Classes/AppShell.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/Audio.h"
#include "engine/audio/WebAudioBackend.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/WebGlContext.h"
#include "engine/runtime/Director.h"
#include "engine/storage/BrowserStorage.h"
#include "host/StartupEntry.h"
#include "host/web/WebHost.h"
#include "host/web/WebTestClock.h"

// JavaScript below, which the C++ formatter would break.
// clang-format off
// The page's hooks (index.html): the loading line goes when the first frame is drawn, and the
// page learns when the app ended itself.
EM_JS(void, webShowFirstFrame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
EM_JS(void, webAppEnded, (int code), {
    if (Module.onAppEnded) Module.onAppEnded(code);
});
// The browser's back button and gesture: a history entry of our own is pushed once, and each
// time the user goes back from it, it is pushed again and the app hears its back key. Once
// the app has ended, the page gives the entry up and back leaves the page.
EM_JS(void, webListenForHistoryBack, (), {
    history.pushState({gamepack: true}, "");
    window.addEventListener('popstate', function() {
        if (Module.appEnded) return;
        history.pushState({gamepack: true}, "");
        Module._gamepackWebBack();
    });
});
// Where the canvas's rectangle begins in the window, in CSS pixels: every pointer position is
// read against it (the page listens for the mouse's moves and release on the whole document).
EM_JS(void, webCanvasOrigin, (const char* selector, float* left, float* top), {
    var rect = document.querySelector(UTF8ToString(selector)).getBoundingClientRect();
    HEAPF32[left >> 2] = rect.left;
    HEAPF32[top >> 2] = rect.top;
});
// clang-format on

namespace host {

namespace {
using engine::Director;
using Phase = WebTouchMapper::Touch::Phase;

constexpr double kMaxFrameSeconds = 0.25;  // a tab in the background does not jump the game
constexpr double kMaxBufferScale = 1.5;    // the drawing buffer's largest width: design x 1.5
WebApp* theApp = nullptr;
}  // namespace

WebApp::WebApp() : touches_(Director::kDesignSize) {
    theApp = this;
}

WebApp::~WebApp() {
    theApp = nullptr;
}

bool WebApp::start() {
    setUpFiles();
    // The app reads its settings at once: it starts when the stored ones are back. They load
    // while the canvas and its shaders are made (the load always ends later, in a callback).
    engine::BrowserStorage::mount(kDataDir, [this] {
        if (renderer_) launch();
    });
    return openCanvas();
}

void WebApp::launch() {
    engine::Audio::useBackend(std::make_unique<engine::WebAudioBackend>());
    const WebPageConfig page = WebHost::readPageConfig();
    AppConfig::current().initDataUrl = page.initDataUrl();
    AppConfig::current().reportBaseUrl = page.reportServer;
    auto host = std::make_unique<WebHost>(page);
    host_ = host.get();
    HostBridge::install(std::move(host));
    engine::Application::setExitHandler([this](int code) { stop(code); });
    listenForInput();
    WebTestClock::install();
    startGamePack();
    currentAppShell()->applicationDidFinishLaunching();
    running_ = true;
    lastFrameMs_ = emscripten_get_now();
    emscripten_set_main_loop_arg(frameCallback, this, 0, 0);
    WebTestClock::started();
}

void WebApp::setUpFiles() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({kContentDir});
    std::error_code ignored;
    std::filesystem::create_directories(kDataDir, ignored);
    files->setWritablePath(kDataDir);
    // The sound backends open files by path; the app names them like every other content file.
    engine::Audio::setPathResolver([](const std::string& file) {
        std::string path = engine::FileUtils::getInstance()->findFullPath(file);
        return path.empty() ? file : path;
    });
}

bool WebApp::openCanvas() {
    context_ = std::make_unique<engine::WebGlContext>(kCanvas);
    if (!context_->isValid()) return false;
    fitCanvas();
    renderer_ = std::make_unique<engine::GlRenderer>(*context_);
    if (!renderer_->isValid()) {
        engine::log("web: the renderer's shaders did not build");
        renderer_.reset();
        return false;
    }
    Director::getInstance()->setRenderer(renderer_.get());
    return true;
}

// The page lays the canvas out (the design area's aspect, as large as the window allows);
// its drawing buffer gets the device pixels of that size so that text stays sharp, but no
// more than the pictures gain from (they are drawn for the design size): beyond that a
// high-resolution screen only costs frames, and the browser scales the buffer up instead.
void WebApp::fitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    touches_.setCanvasSize(float(cssWidth), float(cssHeight));
    if (cssWidth <= 0 || cssHeight <= 0) return;
    const double maxWidth = Director::kDesignSize.width * kMaxBufferScale;
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), maxWidth / cssWidth);
    context_->resize(std::max(1, int(cssWidth * ratio + 0.5)),
                     std::max(1, int(cssHeight * ratio + 0.5)));
}

void WebApp::listenForInput() {
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
    // Moves and releases outside the canvas still belong to a press that began on it; every
    // position is read against the canvas's rectangle, whatever the event's target.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onResize);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    webListenForHistoryBack();
}

void WebApp::frameCallback(void* self) {
    static_cast<WebApp*>(self)->frame();
}

void WebApp::frame() {
    if (!running_) return;
    const double now = emscripten_get_now();
    const double dt = std::clamp((now - lastFrameMs_) / 1000.0, 0.0, kMaxFrameSeconds);
    lastFrameMs_ = now;
    if (WebTestClock::drivesFrames()) return;  // the page steps the app itself
    advance(dt);
}

void WebApp::stepByTest() {
    if (running_) advance(WebTestClock::kStep);
}

void WebApp::contentArrived() {
    if (running_) host_->contentArrived();
}

void WebApp::advance(double seconds) {
    input_.advance(frames_);
    ++frames_;
    const double begin = emscripten_get_now();
    Director::getInstance()->step(float(seconds));
    WebTestClock::frameDone(emscripten_get_now() - begin);
    if (!firstFrameShown_ && running_) {
        firstFrameShown_ = true;
        webShowFirstFrame();
    }
}

void WebApp::stop(int exitCode) {
    if (!running_) return;
    running_ = false;
    emscripten_cancel_main_loop();
    engine::log("web: the app ended with code %d", exitCode);
    webAppEnded(exitCode);
}

void WebApp::back() {
    if (!running_) return;
    backKey(true);
    backKey(false);
}

void WebApp::backKey(bool pressed) {
    input_.pass(frames_, [pressed] {
        if (pressed)
            Director::getInstance()->injectKeyPressed(engine::KeyCode::Back);
        else
            Director::getInstance()->injectKeyReleased(engine::KeyCode::Back);
    });
}

void WebApp::deliver(const WebTouchMapper::Touch& touch) {
    input_.pass(frames_, [touch] { inject(touch); });
}

void WebApp::inject(const WebTouchMapper::Touch& touch) {
    Director* director = Director::getInstance();
    switch (touch.phase) {
        case Phase::Began:
            director->injectTouchBegan(touch.id, touch.location);
            break;
        case Phase::Moved:
            director->injectTouchMoved(touch.id, touch.location);
            break;
        case Phase::Ended:
            director->injectTouchEnded(touch.id, touch.location);
            break;
    }
}

engine::Vec2 WebApp::canvasPoint(float clientX, float clientY) {
    float left = 0, top = 0;
    webCanvasOrigin(kCanvas, &left, &top);
    return {clientX - left, clientY - top};
}

int WebApp::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto* app = static_cast<WebApp*>(self);
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const Phase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Phase::Began
                        : type == EMSCRIPTEN_EVENT_MOUSEUP ? Phase::Ended
                                                           : Phase::Moved;
    const engine::Vec2 at = canvasPoint(float(event->clientX), float(event->clientY));
    WebTouchMapper::Touch touch;
    if (!app->touches_.mouse(phase, at.x, at.y, touch)) return EM_FALSE;
    app->deliver(touch);
    return EM_TRUE;
}

int WebApp::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto* app = static_cast<WebApp*>(self);
    const Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Phase::Began
                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::Moved
                                                             : Phase::Ended;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        if (!point.isChanged) continue;
        const engine::Vec2 at = canvasPoint(float(point.clientX), float(point.clientY));
        WebTouchMapper::Touch touch;
        if (app->touches_.finger(phase, point.identifier, at.x, at.y, touch)) app->deliver(touch);
    }
    // Handled here: the browser sends no mouse copies and does not scroll or zoom.
    return EM_TRUE;
}

int WebApp::onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    if (std::strcmp(event->key, "Escape") != 0) return EM_FALSE;
    auto* app = static_cast<WebApp*>(self);
    if (!app->running_) return EM_FALSE;
    if (event->repeat) return EM_TRUE;
    app->backKey(type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
}

int WebApp::onResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebApp*>(self)->fitCanvas();
    return EM_FALSE;
}

int WebApp::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto* app = static_cast<WebApp*>(self);
    if (!app->running_ || !currentAppShell()) return EM_FALSE;
    if (event->hidden)
        currentAppShell()->applicationDidEnterBackground();
    else
        currentAppShell()->applicationWillEnterForeground();
    return EM_FALSE;
}

}  // namespace host

// Called by the page's history listener.
extern "C" EMSCRIPTEN_KEEPALIVE void gamepackWebBack() {
    if (host::theApp) host::theApp->back();
}

// Called by the page each time it added a content package.
extern "C" EMSCRIPTEN_KEEPALIVE void gamepackContentArrived() {
    if (host::theApp) host::theApp->contentArrived();
}

// Called by the page's test clock (WebTestClock) for each frame it steps.
extern "C" EMSCRIPTEN_KEEPALIVE void gamepackTestStep() {
    if (host::theApp) host::theApp->stepByTest();
}
