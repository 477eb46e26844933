#pragma once
// The blocking notice the main menu shows when it cannot go on: a dimmed full window that
// swallows every touch, a panel with an icon, a message and one button. The button reports 0
// to the callback and removes the popup. The opener places it at (0, 0) and adds it.

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class LayerColor;
class Menu;
}  // namespace engine

enum E_POPUP : int {
    POPUP_NETWORK_ERROR = 0,
    POPUP_MAINTENANCE = 1,
    POPUP_RPC_EXCEPTION = 2,
};

class CommonPopup : public engine::Layer {
  public:
    using Callback = std::function<void(int result)>;

    static constexpr int kButtonTag = 100;

    // Builds the layout of `kind` for the current window; a kind outside 0..2 builds nothing.
    CommonPopup(E_POPUP kind, Callback callback);
    // The same for a window `windowWidth` wide (exactly 1024 selects the smaller fonts).
    CommonPopup(E_POPUP kind, Callback callback, float windowWidth);
    ~CommonPopup() override;

    void makeBlockMenu();                              // the dim layer and its touch blockers
    void callbackMenuButtons(engine::Object* sender);  // tag 100: report 0 and close

    E_POPUP getKind() const { return kind_; }
    bool isSmallWindow() const { return smallWindow_; }
    engine::LayerColor* getDimLayer() const { return dimLayer_; }
    engine::Menu* getButtonMenu() const { return buttonMenu_; }

  private:
    struct Layout;  // what the three kinds differ in

    void setNetworkErrorUI();
    void setMaintanenceUI();
    void setRPCExceptionUI();
    void build(const Layout& layout);
    engine::Node* addPanel(const Layout& layout);
    void addButton(engine::Node* panel, const Layout& layout);

    Callback callback_;
    engine::LayerColor* dimLayer_ = nullptr;  // child of this popup
    engine::Menu* buttonMenu_ = nullptr;      // child of the panel
    bool smallWindow_ = false;
    E_POPUP kind_;
};
