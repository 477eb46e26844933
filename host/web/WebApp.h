#pragma once
// The app in a browser page: the content preloaded at /content, the writable folder at /data,
// a WebGL canvas, the page's mouse, touch, Escape and history-back input, and a frame loop on
// the browser's animation frames that steps the director with the real frame time. The app
// starts on the splash's content alone (the page adds the rest as it arrives); what needs a
// package still on its way waits for it (WebHost), everything else reacts at once.

#include <memory>

#include "host/web/WebInputGate.h"
#include "host/web/WebTouchMapper.h"

struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenUiEvent;
struct EmscriptenVisibilityChangeEvent;

namespace engine {
class GlRenderer;
class WebGlContext;
}  // namespace engine

namespace host {

class WebHost;

class WebApp {
  public:
    static constexpr const char* kCanvas = "#canvas";
    static constexpr const char* kContentDir = "/content";
    static constexpr const char* kDataDir = "/data";

    WebApp();
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    bool start();           // sets up the engine; the app launches once the stored files are loaded
    void back();            // the browser's back action
    void stepByTest();      // one frame of the page's test clock
    void contentArrived();  // the page added a content package

  private:
    void setUpFiles();
    void launch();  // the host, the sound, the app and the frame loop
    bool openCanvas();
    void listenForInput();
    void fitCanvas();
    void frame();
    void advance(double seconds);  // steps the director and tells the page
    void stop(int exitCode);

    static void frameCallback(void* self);
    static int onMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static int onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static int onKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static int onResize(int type, const EmscriptenUiEvent* event, void* self);
    static int onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);

    void deliver(const WebTouchMapper::Touch& touch);
    void backKey(bool pressed);
    static void inject(const WebTouchMapper::Touch& touch);
    static engine::Vec2 canvasPoint(float clientX, float clientY);  // CSS px on the canvas

    WebInputGate input_;
    long frames_ = 0;
    WebTouchMapper touches_;
    std::unique_ptr<engine::WebGlContext> context_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    WebHost* host_ = nullptr;  // installed as the app's host bridge, which owns it
    double lastFrameMs_ = 0;
    bool firstFrameShown_ = false;
    bool running_ = false;
};

}  // namespace host
