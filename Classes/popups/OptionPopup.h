#pragma once
// The main menu's settings panel: a dimmed window that swallows every touch, a panel with a
// close button and a labelled privacy-policy button. The privacy button reports 1 to the
// callback and leaves the panel open; the close button removes the panel.

#include <functional>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class LayerColor;
class Menu;
class Sprite;
}  // namespace engine

enum E_CATEGORY : int {
    CATEGORY_MAIN = 0,  // the main menu's layout: one privacy-policy button
};

class OptionPopup : public engine::Layer {
  public:
    using Callback = std::function<void(int code)>;

    static constexpr int kPrivacyTag = 1;  // reports 1
    static constexpr int kCloseTag = 100;  // removes the popup
    static constexpr const char* kFolder = "common/img/popup/option/";

    OptionPopup(E_CATEGORY category, Callback callback);  // builds the whole panel
    ~OptionPopup() override;

    void callbackMenuButtons(engine::Object* sender);  // the action of every button

    engine::Sprite* getPanel() const { return panel_; }
    engine::Menu* getButtonMenu() const { return buttonMenu_; }

  private:
    void makeBlockMenu();
    void setUITwo();
    void createCloseButton();
    void createOptionButton(int tag, const char* korean, const char* english, const char* icon,
                            float x);

    Callback callback_;
    E_CATEGORY category_;
    std::string panelImage_;
    engine::LayerColor* dimLayer_ = nullptr;  // child of this popup
    engine::Sprite* panel_ = nullptr;         // child of the dim layer
    engine::Menu* buttonMenu_ = nullptr;      // child of the panel
};
