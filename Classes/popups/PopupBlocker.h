#pragma once
// The blocker under the menu's popups: a black dim layer (alpha 100) of the window size with
// eight stacked invisible window-sized menu items, so a touch outside the popup's own buttons
// ends on one of them and reaches nothing beneath.

namespace engine {
class LayerColor;
class Node;
}  // namespace engine

class PopupBlocker {
  public:
    static constexpr int kDimTag = 0;
    static constexpr int kItems = 8;

    // Adds the dim layer (tag 0) to `popup` and returns it; the popup owns it.
    static engine::LayerColor* addTo(engine::Node& popup);
    // Adds only the invisible items, to a window-sized layer of the caller's own.
    static void blockTouchesBeneath(engine::Node& layer);
};
