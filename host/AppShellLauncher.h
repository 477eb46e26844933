#pragma once
// Starts the app as a phone's host does: installs the desktop host bridge, points the app at
// the servers of the command line, calls the start-up entry and the shell's launch. The
// window's background and foreground moments go to the shell.

#include "host/AppLauncher.h"

namespace host {

class AppShellLauncher : public AppLauncher {
  public:
    AppShellLauncher(const RunnerOptions& options, TraceHooks* trace);
    ~AppShellLauncher() override;  // uninstalls the bridge: its hook must not outlive the trace

    void launch() override;
    void enterBackground() override;
    void enterForeground() override;

  private:
    RunnerOptions options_;
    TraceHooks* trace_;
};

}  // namespace host
