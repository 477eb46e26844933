#pragma once
// The application delegate: the host's launch, background and foreground moments. It sets the
// director up, runs the splash first, and pauses and resumes the engine and all audio.

#include "engine/base/Geometry.h"

class AppShell {
  public:
    struct GLContextAttrs {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    };
    enum class ResolutionPolicy { ExactFit };  // the design area stretched to the window

    static constexpr const char* kViewName = "My Game";
    static constexpr engine::Size kDesignResolution{1024, 614};
    static constexpr ResolutionPolicy kResolutionPolicy = ResolutionPolicy::ExactFit;

    static GLContextAttrs glContextAttrs();  // what the host's window must give
    bool applicationDidFinishLaunching();    // stats off, 1/60 s frames, runs the splash
    void applicationDidEnterBackground();    // engine and every sound paused
    void applicationWillEnterForeground();   // and resumed; a paused game's sounds stay paused
};
