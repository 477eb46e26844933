#pragma once
// What the runner starts: the app through its start-up entry, or the runner's own test scene
// when it is built without the app. The window's background and foreground moments go to it.

#include <memory>

#include "host/RunnerOptions.h"

namespace host {

class TraceHooks;

class AppLauncher {
  public:
    virtual ~AppLauncher() = default;
    virtual void launch() = 0;  // runs the first scene
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;

    // The launcher this runner is built with; `trace` (may be null) hears host calls.
    static std::unique_ptr<AppLauncher> create(const RunnerOptions& options, TraceHooks* trace);
};

}  // namespace host
