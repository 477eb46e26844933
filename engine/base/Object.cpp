/*
 * Keeps one atomic count that constructors raise and destructors lower, for leak checks.
 */
#include "engine/base/Ref.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<long> g_liveObjects{0};
}

Object::Object() {
    ++g_liveObjects;
}

Object::~Object() {
    --g_liveObjects;
}

long Object::liveObjects() {
    return g_liveObjects.load();
}

}  // namespace engine
