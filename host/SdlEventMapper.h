#pragma once
// Turns SDL2 events into what the runner feeds the engine. The mouse's left button is touch
// 0; touch-screen fingers get ids 0, 1, 2 ... in the order they went down (an id is free again
// once its finger is up). Escape, Backspace and the phone's back key are the back key, sent as
// pressed and released. Positions are mapped back into design points with the exact-fit
// policy: the design area fills the window in x and y independently.

#include <SDL2/SDL_events.h>

#include <map>
#include <vector>

#include "engine/base/Geometry.h"

namespace host {

struct PlatformEvent {
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        BackPressed,
        BackReleased,
        ToggleFullscreen,
        Background,  // focus lost or minimised
        Foreground,  // and back
        Resized,
        Quit,
    };
    Kind kind;
    int id = 0;             // touches
    engine::Vec2 location;  // touches, in design points
};

class SdlEventMapper {
  public:
    explicit SdlEventMapper(engine::Size designSize) : design_(designSize) {}

    // `windowWidth` x `windowHeight` is the window in the units of mouse events.
    std::vector<PlatformEvent> map(const SDL_Event& event, int windowWidth, int windowHeight);

    // A window position (pixels from the top left) as a design point.
    engine::Vec2 toDesign(float x, float y, int windowWidth, int windowHeight) const;

  private:
    std::vector<PlatformEvent> mapMouse(const SDL_Event& event, engine::Vec2 at);
    std::vector<PlatformEvent> mapFinger(const SDL_Event& event);
    std::vector<PlatformEvent> mapKey(const SDL_KeyboardEvent& key);
    std::vector<PlatformEvent> mapWindow(const SDL_WindowEvent& window);
    std::vector<PlatformEvent> moveTo(bool background);
    int freeFingerId() const;

    engine::Size design_;
    bool mouseDown_ = false;
    bool background_ = false;
    std::map<SDL_FingerID, int> fingers_;  // finger -> touch id while it is down
};

}  // namespace host
