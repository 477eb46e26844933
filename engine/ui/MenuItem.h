#pragma once
// A button inside a Menu: fires its callback when a touch that began on it ends on it.
// The menu calls selected()/unselected() while the finger is on/off it and activate() on
// release; subclasses override them (to scale on press, say). A plain MenuItem is an
// invisible button of its content size.

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
  public:
    // The sender is the item; a callback taking Ref<Object> fits as well.
    using Callback = std::function<void(Object* sender)>;

    static Ref<MenuItem> create(Callback callback = {});
    static Ref<MenuItem> create(const Size& size, Callback callback);
    bool initWithCallback(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void activate();  // calls the callback when enabled
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    // The touch area in the parent's (the menu's) space: content size at the position.
    Rect rect() const;

  private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
