#pragma once
// The consent screen of the first start: the terms of service and the privacy policy, each
// with a check box and a "View" button for its web page. "Accept" is enabled only while both
// boxes are checked; accepting stores "isCheckPrivacy" at once and opens the main menu after
// a 1.5 s fade to black.

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class Menu;
class MenuItemImage;
}  // namespace engine

class PrivacyPopupScene : public engine::Layer {
  public:
    // Tags the logic finds its nodes by.
    static constexpr int kPanelTag = 1;
    static constexpr int kTermsAreaTag = 2, kPrivacyAreaTag = 3;
    static constexpr int kTermsCheckTag = 4, kPrivacyCheckTag = 5;
    static constexpr int kTermsViewTag = 6, kPrivacyViewTag = 7;
    static constexpr int kAcceptTag = 8;
    static constexpr int kTermsFrameTag = 9, kPrivacyFrameTag = 10;
    static constexpr float kFadeSeconds = 1.5f;

    static engine::Ref<engine::Scene> createScene();
    // Asks for the pictures the consent's first frame draws, so that they decode during the
    // splash; they are held until the consent is built.
    static void prefetchPictures();
    bool init() override;
    ~PrivacyPopupScene() override;

    void setUi();    // pictures and labels
    void setMenu();  // the buttons

    void menuButtonCallbacks(engine::Object* sender);  // dispatches on the sender's tag
    void clickTermBox(int frameTag);                   // 9 terms, 10 privacy
    void clickViewBox(int viewTag);                    // 6 terms page, 7 privacy page
    void clickAcceptButton();

    bool isChecked(int frameTag) const;  // the row's selected frame is visible
    engine::Node* getPanel() const { return panel_; }
    engine::MenuItemImage* getAcceptButton() const { return acceptButton_; }

  private:
    void addRow(float y, int frameTag, const char* korean, const char* english);
    void addRowArea(int tag, float y);
    void addViewButton(int tag, float y);
    void addAcceptButton();
    void goMainMenu();

    engine::Node* panel_ = nullptr;                  // child of this layer
    engine::Menu* menu_ = nullptr;                   // child of the panel
    engine::MenuItemImage* acceptButton_ = nullptr;  // child of the menu
    bool korean_ = false;
};
