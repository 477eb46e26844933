#pragma once
// The cross-promotion popup: the downloaded picture of one promoted app with its text, a close
// button and a "Go to Store" button, over a blocker. Each opening shows the next record of
// Util::popupInfos, advances the stored schedule and reports the impression; the store button
// opens the store page and reports the click. Without a record at the stored index nothing is
// built (logged) and the opener must not show it.

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class LayerColor;
class Menu;
class Sprite;
}  // namespace engine

class AdAppPopup : public engine::Layer {
  public:
    static constexpr int kStoreTag = 10;
    static constexpr int kCloseTag = 100;
    static constexpr float kMaxTextWidth = 664;

    AdAppPopup();  // chooses the record, then builds everything
    ~AdAppPopup() override;

    bool hasRecord() const { return hasRecord_; }  // false: nothing was built

    void menuButtonCallback(engine::Object* sender);  // both buttons
    void moveAppStore(const std::string& package);    // opens the store, reports the click

    const std::string& getPicturePath() const { return picturePath_; }
    const std::string& getPackage() const { return package_; }
    engine::Sprite* getPicture() const { return picture_; }
    engine::Label* getTextLabel() const { return textLabel_; }
    engine::Menu* getButtonMenu() const { return buttonMenu_; }

  private:
    bool setPopupInfo();
    bool pictureLoads() const;
    void makeBlockMenu();
    void setUi();
    void addButtons();
    void addText();
    static void report(const std::string& action, const std::string& package);

    std::string picturePath_;
    std::string package_;
    std::string text_;
    engine::LayerColor* dimLayer_ = nullptr;  // child of this popup
    engine::Sprite* picture_ = nullptr;       // child of the dim layer
    engine::Menu* buttonMenu_ = nullptr;      // child of the picture
    engine::Label* textLabel_ = nullptr;      // child of the picture
    bool hasRecord_ = false;
};
