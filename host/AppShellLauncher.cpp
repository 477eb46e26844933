/*
 * Copies the command line's options into the shared AppConfig and a DesktopHost, starts the app,
 * then forwards window events to the current shell. The background and foreground calls use that
 * shell without a check, so launch() has to come first.
 */
#include "host/AppShellLauncher.h"

#include "Classes/AppConfig.h"
#include "Classes/AppShell.h"
#include "host/DesktopHost.h"
#include "host/StartupEntry.h"
#include "host/TraceHooks.h"

namespace host {

AppShellLauncher::AppShellLauncher(const RunnerOptions& options, TraceHooks* trace)
    : options_(options), trace_(trace) {}

AppShellLauncher::~AppShellLauncher() {
    HostBridge::install(nullptr);
}

void AppShellLauncher::launch() {
    AppConfig& config = AppConfig::current();
    config.initDataUrl = options_.initUrl;
    config.reportBaseUrl = options_.reportUrl;

    DesktopHost::Options host;
    host.picturesDir = options_.picturesDir;
    host.offline = options_.offline;
    host.versionCode = options_.versionCode;
    host.packageId = options_.packageId;
    host.openLinks = options_.openLinks;
    DesktopHost::CallHook hook;
    // Without a trace the hook stays empty, and DesktopHost::report() skips it.
    if (TraceHooks* trace = trace_) {
        hook = [trace](const std::string& method, const std::string& arg,
                       const std::string& result) { trace->hostCall(method, arg, result); };
    }
    // Installed before startGamePack(), so host calls made during start-up are already answered
    // and traced.
    HostBridge::install(std::make_unique<DesktopHost>(host, std::move(hook)));

    startGamePack();
    currentAppShell()->applicationDidFinishLaunching();
}

void AppShellLauncher::enterBackground() {
    currentAppShell()->applicationDidEnterBackground();
}

void AppShellLauncher::enterForeground() {
    currentAppShell()->applicationWillEnterForeground();
}

}  // namespace host
