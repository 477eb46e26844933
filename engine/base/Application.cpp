/*
 * Holds one exit code and one handler for the whole process, without a lock; reset() clears the
 * code but keeps the handler.
 */
#include "engine/base/Application.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
std::optional<int> g_code;
std::function<void(int)> g_handler;
}  // namespace

void Application::exit(int code) {
    if (g_code) return;  // the first exit wins
    // Stored before the handler runs, so a nested exit() returns at once.
    g_code = code;
    log("application exit %d", code);
    if (g_handler) g_handler(code);
}

std::optional<int> Application::exitCode() {
    return g_code;
}

void Application::reset() {
    g_code.reset();
}

void Application::setExitHandler(std::function<void(int)> handler) {
    g_handler = std::move(handler);
}

}  // namespace engine
