#pragma once
// A menu item showing a label (or any node); greyed while disabled.

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemLabel : public MenuItem {
  public:
    static Ref<MenuItemLabel> create(Ref<Node> label, Callback callback = {});
    bool initWithLabel(Ref<Node> label, Callback callback);

    Node* getLabel() const { return label_.get(); }
    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }
    void setEnabled(bool enabled) override;

  private:
    Ref<Node> label_;
    Color3B disabledColor_{126, 126, 126};
    Color3B enabledColor_;
};

}  // namespace engine
