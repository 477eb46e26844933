#pragma once
// The native side as a phone's host activity drives it over JNI: the library's start installs
// the JNI host bridge and launches the app; the host then sends frames, its surface size, the
// background and foreground moments, the back key and touches. One app per process.

#include <jni.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class GlContext;
class GlRenderer;
}  // namespace engine

namespace host {

class JniApp {
  public:
    struct StartOptions {
        std::string hostClass;           // JNI form, e.g. "com/funplay/gamepack/AppActivity"
        std::string contentDir;          // where the content ships
        std::string writableDir;         // the app's own files folder
        int width = 1024, height = 614;  // the surface in pixels
        bool headless = false;  // draw offscreen (EGL) instead of into the host's current context
    };
    // Android's MotionEvent actions, as the host passes them.
    enum TouchAction { kDown = 0, kUp = 1, kMove = 2, kCancel = 3 };

    static JniApp& instance();

    void onLoad(JavaVM* vm) { vm_ = vm; }
    JavaVM* vm() const { return vm_; }
    bool start(const StartOptions& options);  // false when already running or no renderer
    // One frame of `seconds`; the app's exit code once it ended itself, else nothing.
    std::optional<int> step(float seconds);
    void resize(int width, int height);
    void enterBackground();
    void enterForeground();
    void backKey();                                    // pressed and released
    void touch(int action, int id, float x, float y);  // surface pixels, origin top left
    void stop();  // frees the app and the engine; start may be called again

  private:
    JniApp() = default;
    bool openRenderer(const StartOptions& options);
    engine::Vec2 toDesign(float x, float y) const;

    JavaVM* vm_ = nullptr;
    bool running_ = false;
    int width_ = 1024, height_ = 614;
    std::unique_ptr<engine::GlContext> context_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};

}  // namespace host
