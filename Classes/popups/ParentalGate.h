#pragma once
// A grown-up's check before the app sends the player elsewhere (a store page, a video, a web
// page): a small popup over a dim layer that names one of three written numbers as a word,
// "Press and hold seven for three seconds". Holding that number still until the bar is full
// and letting go closes the gate and runs the way out once. A wrong number, letting go early,
// sliding off the number, a tap outside the panel, the close button or the back key closes it
// and nothing opens. Its own touch
// listener takes every touch, so nothing beneath it is reached while it is open. Each gate
// draws a new task from `rand`.

#include <array>
#include <functional>
#include <string>

#include "engine/runtime/Event.h"
#include "engine/runtime/KeyCode.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace engine

class ParentalGate : public engine::Layer {
  public:
    using Leave = std::function<void()>;

    static constexpr int kTag = 1907;
    static constexpr int kZOrder = 10000;  // above every popup of the scene
    static constexpr int kChoices = 3;
    static constexpr float kHoldSeconds = 3;
    // Touches this soon after opening are the rest of a double tap on the way out: swallowed
    // and ignored, so a child's second tap neither answers nor closes.
    static constexpr float kSettleSeconds = 0.5f;
    static constexpr const char* kFolder = "common/img/popup/gate/";

    // Opens a gate for `leave` on the running scene and returns it; null (and nothing runs)
    // when a gate is open there already or no scene runs.
    static ParentalGate* open(Leave leave);
    static ParentalGate* openOn(engine::Node& scene, Leave leave);

    explicit ParentalGate(Leave leave);  // draws the task and builds the popup
    ~ParentalGate() override;

    void update(float dt) override;

    // English and Korean words of the numbers 1 to 9, as the instruction writes them.
    static std::string numberWord(int number, bool korean);

    int getAnswer() const { return choices_[static_cast<size_t>(answerIndex_)]; }
    const std::array<int, kChoices>& getChoices() const { return choices_; }
    engine::Sprite* getPanel() const { return panel_; }
    engine::Sprite* getChoiceButton(int index) const {
        return choiceButtons_[static_cast<size_t>(index)];
    }
    engine::Sprite* getCloseButton() const { return closeButton_; }
    engine::Label* getInstruction() const { return instruction_; }
    engine::ProgressTimer* getBar() const { return bar_; }
    bool isHolding() const { return holdingTouch_ >= 0; }

  private:
    enum class Target { Outside, Panel, Close, Choice };

    void drawTask();
    void build();
    void addTexts();
    void addChoices();
    void addBar();
    void addCloseButton();
    void addListeners();

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);
    void onKey(engine::KeyCode key, engine::Event* event, bool released);
    Target targetAt(engine::Vec2 world, int& choice) const;
    void startHolding(int choice, int touchId);
    void pass();
    void close(const char* reason);

    Leave leave_;
    bool korean_ = false;
    std::array<int, kChoices> choices_{};
    int answerIndex_ = 0;
    float elapsed_ = 0;  // since opening
    float held_ = 0;     // of the current hold
    int holdingTouch_ = -1;
    int heldChoice_ = -1;
    bool done_ = false;  // passed or closed: later events change nothing

    engine::Sprite* panel_ = nullptr;  // the children below belong to the panel
    std::array<engine::Sprite*, kChoices> choiceButtons_{};
    engine::Sprite* closeButton_ = nullptr;
    engine::Label* instruction_ = nullptr;
    engine::ProgressTimer* bar_ = nullptr;
};
