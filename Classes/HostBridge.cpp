/*
 * Keeps the process's one host object, created with default answers on first use and replaced by
 * install.
 */
#include "Classes/HostBridge.h"

namespace {
std::unique_ptr<HostBridge>& installed() {
    static std::unique_ptr<HostBridge> host = std::make_unique<HostBridge>();
    return host;
}
}  // namespace

HostBridge& HostBridge::current() {
    return *installed();
}

void HostBridge::install(std::unique_ptr<HostBridge> host) {
    // Null restores the defaults, so current() can dereference without a check.
    installed() = host ? std::move(host) : std::make_unique<HostBridge>();
}
