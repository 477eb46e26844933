/*
 * Translates SDL events into the runner's platform events, with positions in design coordinates.
 * map picks a helper by event type and returns the resulting events, or none for what the app need
 * not hear. Three pieces of state carry over between calls: whether the left mouse button is down,
 * which touch id each finger holds, and whether the app is in the background. They let the helpers
 * drop repeats and unmatched events, so SDL's events must pass through in the order they arrive.
 */
#include "host/SdlEventMapper.h"

#include <algorithm>

namespace host {

namespace {
using Kind = PlatformEvent::Kind;

bool isBackKey(SDL_Scancode code) {
    return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_BACKSPACE ||
           code == SDL_SCANCODE_AC_BACK;
}
}  // namespace

engine::Vec2 SdlEventMapper::toDesign(float x, float y, int windowWidth, int windowHeight) const {
    // Guards the divisions below against a window without area.
    if (windowWidth <= 0 || windowHeight <= 0) return {0, 0};
    // Window y grows downwards, design y upwards.
    return {x * design_.width / float(windowWidth),
            design_.height - y * design_.height / float(windowHeight)};
}

std::vector<PlatformEvent> SdlEventMapper::map(const SDL_Event& event, int windowWidth,
                                               int windowHeight) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return mapMouse(event, toDesign(float(event.button.x), float(event.button.y),
                                            windowWidth, windowHeight));
        case SDL_MOUSEMOTION:
            return mapMouse(event, toDesign(float(event.motion.x), float(event.motion.y),
                                            windowWidth, windowHeight));
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return mapFinger(event);
        case SDL_KEYDOWN:
            return mapKey(event.key);
        case SDL_WINDOWEVENT:
            return mapWindow(event.window);
        case SDL_APP_WILLENTERBACKGROUND:
            return moveTo(true);
        case SDL_APP_DIDENTERFOREGROUND:
            return moveTo(false);
        case SDL_QUIT:
            return {{Kind::Quit}};
        default:
            return {};
    }
}

std::vector<PlatformEvent> SdlEventMapper::mapMouse(const SDL_Event& event, engine::Vec2 at) {
    // Fingers arrive as finger events; SDL's mouse copies of them would touch twice.
    if (event.button.which == SDL_TOUCH_MOUSEID) return {};
    if (event.type == SDL_MOUSEMOTION) {
        // Moving the mouse counts as a touch only while the left button is held.
        if (!mouseDown_) return {};
        return {{Kind::TouchMoved, 0, at}};
    }
    if (event.button.button != SDL_BUTTON_LEFT) return {};
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // A second press without a release, or a release without a press, changes nothing and is
    // dropped.
    if (down == mouseDown_) return {};
    mouseDown_ = down;
    return {{down ? Kind::TouchBegan : Kind::TouchEnded, 0, at}};
}

int SdlEventMapper::freeFingerId() const {
    // Finds the lowest id not in use. If fingers 0 and 1 are down and 0 lifts, the next finger
    // gets 0 again. The loop ends because only finitely many ids are taken.
    for (int id = 0;; ++id) {
        bool taken = std::any_of(fingers_.begin(), fingers_.end(),
                                 [id](const auto& finger) { return finger.second == id; });
        if (!taken) return id;
    }
}

std::vector<PlatformEvent> SdlEventMapper::mapFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    // Finger positions are fractions of the window.
    engine::Vec2 at{f.x * design_.width, design_.height - f.y * design_.height};
    auto it = fingers_.find(f.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        // A finger already known keeps its id, and a second down for it is ignored.
        if (it != fingers_.end()) return {};
        int id = freeFingerId();
        fingers_[f.fingerId] = id;
        return {{Kind::TouchBegan, id, at}};
    }
    // A move or lift of a finger whose down was not seen has no id to report.
    if (it == fingers_.end()) return {};
    // Copied before the erase below, which makes the iterator invalid.
    int id = it->second;
    if (event.type == SDL_FINGERUP) {
        fingers_.erase(it);
        return {{Kind::TouchEnded, id, at}};
    }
    return {{Kind::TouchMoved, id, at}};
}

std::vector<PlatformEvent> SdlEventMapper::mapKey(const SDL_KeyboardEvent& key) {
    // Holding a key makes SDL repeat its key-down event. Without this, a held back key would go
    // back many times.
    if (key.repeat) return {};
    // Both halves are sent on key down, because map ignores SDL's key-up events.
    if (isBackKey(key.keysym.scancode)) return {{Kind::BackPressed}, {Kind::BackReleased}};
    if (key.keysym.scancode == SDL_SCANCODE_F11) return {{Kind::ToggleFullscreen}};
    return {};
}

std::vector<PlatformEvent> SdlEventMapper::mapWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            return moveTo(true);
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            return moveTo(false);
        // SDL sends this event for size changes made by the user and by the program alike, so one
        // case covers both.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return {{Kind::Resized}};
        default:
            return {};
    }
}

// Losing focus and being minimised often come together: the app hears each moment once.
std::vector<PlatformEvent> SdlEventMapper::moveTo(bool background) {
    // Focus lost and then minimised gives one Background, since the second call finds the state
    // already set. Restored and then focus gained likewise gives one Foreground.
    if (background == background_) return {};
    background_ = background;
    return {{background ? Kind::Background : Kind::Foreground}};
}

}  // namespace host
