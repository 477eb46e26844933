/*
 * Keeps one application delegate in a function-local static made on first use; a repeated start
 * builds the new delegate before the old one is destroyed.
 */
#include "host/StartupEntry.h"

#include <memory>

#include "Classes/AppShell.h"
#include "engine/base/Log.h"

namespace {
std::unique_ptr<AppShell>& shellOwner() {
    static std::unique_ptr<AppShell> shell;
    return shell;
}
}  // namespace

void startGamePack() {
    engine::logTagged("main", "startGamePack: creating the application delegate");
    shellOwner() = std::make_unique<AppShell>();
}

AppShell* currentAppShell() {
    return shellOwner().get();
}
