#include "host/AppLauncher.h"

#include "host/TestSceneLauncher.h"
#ifdef GAMEPACK_RUNNER_WITH_APP
#include "host/AppShellLauncher.h"
#endif

namespace host {

// A build without the app (it is optional in the build) always shows the test scene.
std::unique_ptr<AppLauncher> AppLauncher::create(const RunnerOptions& options, TraceHooks* trace) {
#ifdef GAMEPACK_RUNNER_WITH_APP
    if (!options.testScene) return std::make_unique<AppShellLauncher>(options, trace);
#else
    (void)options;
    (void)trace;
#endif
    return std::make_unique<TestSceneLauncher>();
}

}  // namespace host
