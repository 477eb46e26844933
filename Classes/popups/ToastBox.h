#pragma once
// The modal message box: a dimmed full-window layer with a panel holding an optional title,
// a message and one or two buttons. It swallows every touch outside its buttons, reports the
// pressed button (its tag: 0 first, 1 second) to the callback or else to the delegate, and
// removes itself. While open it is registered as Util's activeToastBox.

#include <functional>
#include <string>

#include "Classes/popups/ToastBoxDelegate.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scale9Sprite;
class MenuItemImage;
}  // namespace engine

class ToastBox : public engine::Layer {
  public:
    using OpenedCallback = std::function<void(bool)>;
    using ButtonCallback = std::function<void(ToastBox*, int)>;

    // The construction forms; an empty second text means one button.
    static engine::Ref<ToastBox> create(OpenedCallback opened, const char* message,
                                        const char* firstText, const char* secondText,
                                        bool animate);
    static engine::Ref<ToastBox> create(ButtonCallback callback, const char* message,
                                        const char* firstText, const char* secondText,
                                        bool animate);
    static engine::Ref<ToastBox> create(ButtonCallback callback, const char* title,
                                        const char* message, const char* firstText,
                                        const char* secondText, bool animate);
    static engine::Ref<ToastBox> create(const char* message, const char* firstText,
                                        const char* secondText, bool animate);

    // Builds the whole box; an empty title means none.
    void setContents(const char* title, const char* message, const char* firstText,
                     const char* secondText);
    void menuButtonCallback(engine::Object* sender);  // the action of both buttons

    engine::Scale9Sprite* getPanel() const { return panel_; }
    engine::MenuItemImage* getButton(int index) const;  // by tag, null when absent

    ToastBoxDelegate* delegate = nullptr;  // not owned; used when no button callback is set

    ToastBox();
    ~ToastBox() override;

  private:
    void addDimmingAndTouchBlock();
    void addButtons(const char* firstText, const char* secondText);
    engine::Ref<engine::MenuItemImage> makeButton(int tag, const char* text);
    void addButtonText(engine::Node* image, const char* text);

    ButtonCallback buttonCallback_;
    OpenedCallback openedCallback_;
    bool animate_ = false;
    engine::Node* dimLayer_ = nullptr;       // child of this box
    engine::Scale9Sprite* panel_ = nullptr;  // child of this box
};
