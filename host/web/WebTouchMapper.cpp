/*
 * Turns mouse and finger events into touches with small ids and design coordinates. Both kinds
 * draw on one pool of ids through freeId(), and an event that does not fit the state kept here is
 * dropped.
 */
#include "host/web/WebTouchMapper.h"

#include <algorithm>

namespace host {

namespace {
constexpr int kMouseId = 0;
}

// The lower bound of 1 keeps toDesign() from dividing by zero while the canvas has no size.
void WebTouchMapper::setCanvasSize(float width, float height) {
    canvasWidth_ = std::max(width, 1.0f);
    canvasHeight_ = std::max(height, 1.0f);
}

engine::Vec2 WebTouchMapper::toDesign(float canvasX, float canvasY) const {
    // Canvas y grows downwards, design y upwards.
    return {canvasX * design_.width / canvasWidth_,
            design_.height - canvasY * design_.height / canvasHeight_};
}

// Gives the lowest id not in use: with 0 and 1 held, lifting 0 makes 0 the next one.
int WebTouchMapper::freeId() const {
    for (int id = 0;; ++id) {
        bool taken = (mouseDown_ && id == kMouseId) ||
                     std::any_of(fingers_.begin(), fingers_.end(),
                                 [id](const auto& finger) { return finger.second == id; });
        if (!taken) return id;
    }
}

bool WebTouchMapper::mouse(Touch::Phase phase, float canvasX, float canvasY, Touch& out) {
    using Phase = Touch::Phase;
    if (phase == Phase::Moved && !mouseDown_) return false;
    // If a finger holds id 0 the press is refused, and mouseDown_ stays false, so its moves and
    // release are dropped too.
    if (phase == Phase::Began && (mouseDown_ || freeId() != kMouseId)) return false;
    if (phase == Phase::Ended && !mouseDown_) return false;
    mouseDown_ = phase != Phase::Ended;
    out = {phase, kMouseId, toDesign(canvasX, canvasY)};
    return true;
}

bool WebTouchMapper::finger(Touch::Phase phase, long fingerId, float canvasX, float canvasY,
                            Touch& out) {
    using Phase = Touch::Phase;
    auto known = fingers_.find(fingerId);
    int id = 0;
    if (phase == Phase::Began) {
        if (known != fingers_.end()) return false;
        id = freeId();
        fingers_[fingerId] = id;
    } else {
        if (known == fingers_.end()) return false;
        // The id is read before the erase, which invalidates the iterator.
        id = known->second;
        if (phase == Phase::Ended) fingers_.erase(known);
    }
    out = {phase, id, toDesign(canvasX, canvasY)};
    return true;
}

}  // namespace host
