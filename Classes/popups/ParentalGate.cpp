/*
 * Puts a modal check before a way out: one of several numbers must be held long enough and then
 * released. The constructor draws the task, builds the nodes that show it, then attaches the
 * listeners and the frame update. update() counts the hold while the touch handlers start, watch
 * and judge it. Either pass() or close() ends the gate, and done_ makes later input do nothing;
 * only pass() runs the stored action.
 */
#include "Classes/popups/ParentalGate.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/Util.h"
#include "engine/actions/Ease.h"
#include "engine/actions/ScaleTo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

using namespace engine;

namespace {
const char* const kFont = "common/font/brumel.ttf";
const char* const kCloseImage = "common/img/popup/option/button_close.png";
const Color4B kTextColor{73, 42, 21, 255};
const Color4B kOutline{58, 42, 77, 255};
// Measured down from the panel's top edge, unlike the Y values below, which count up from its
// lower edge.
constexpr float kTitleFromTop = 37;
constexpr float kInstructionY = 220;
constexpr float kChoiceY = 125;
constexpr float kChoiceSpacing = 150;
constexpr float kBarY = 42;
constexpr float kCloseInset = 14;
constexpr float kHeldScale = 1.1f;

std::string picture(const char* name) {
    return std::string(ParentalGate::kFolder) + name;
}

Ref<Label> label(const std::string& text, float size, const Color4B& colour) {
    auto made = Label::createWithTTF(text, kFont, size, {}, TextHAlign::Center);
    made->setTextColor(colour);
    made->setAnchorPoint({0.5f, 0.5f});
    return made;
}

// The point is converted into the node's own space, so scaling counts: a panel still growing or a
// held button at 1.1 is hit where it is drawn.
bool contains(const Node& node, Vec2 world) {
    return Rect{{0, 0}, node.getContentSize()}.containsPoint(node.convertToNodeSpace(world));
}

void playClick() {
    if (Util::getInstance()->isBackSound) AudioEngine::play2d("sound/ui_base_2.mp3", false, 1.0f);
}
}  // namespace

// Null means this call opened no gate, for want of a running scene or because one is already up;
// the action passed in is then dropped without running.
ParentalGate* ParentalGate::open(Leave leave) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        log("ParentalGate: no running scene; nothing opens");
        return nullptr;
    }
    return openOn(*scene, std::move(leave));
}

ParentalGate* ParentalGate::openOn(Node& scene, Leave leave) {
    // A child's second tap on a way out, or a second way out pressed meanwhile, asks nothing
    // new: the open gate answers for the first.
    if (scene.getChildByTag(kTag)) return nullptr;
    auto gate = make<ParentalGate>(std::move(leave));
    // The tag is what the check above looks for, and the scene keeps the gate alive once the local
    // reference goes.
    scene.addChild(gate, kZOrder, kTag);
    log("ParentalGate: opened, hold %d", gate->getAnswer());
    return gate.get();
}

ParentalGate::ParentalGate(Leave leave) : leave_(std::move(leave)) {
    Layer::init();
    // A missing setting counts as 1, Korean; any other stored value selects English.
    korean_ = SettingsStore::getInstance()->getIntegerForKey("is_korean", 1) == 1;
    drawTask();
    build();
    addListeners();
    scheduleUpdate();
}

ParentalGate::~ParentalGate() = default;

// The tables start at one, so 3 reads index 2, "three" or "셋". A number outside 1 to 9 gives an
// empty text instead of reading past the arrays.
std::string ParentalGate::numberWord(int number, bool korean) {
    static const char* const english[] = {"one", "two",   "three", "four", "five",
                                          "six", "seven", "eight", "nine"};
    static const char* const hangul[] = {"하나", "둘",   "셋",   "넷",  "다섯",
                                         "여섯", "일곱", "여덟", "아홉"};
    if (number < 1 || number > 9) return "";
    return (korean ? hangul : english)[number - 1];
}

// Three different numbers from 1 to 9 and which of them is asked for.
void ParentalGate::drawTask() {
    // Each number is redrawn until it is not among the first i. With 4 and 7 chosen, another 7 is
    // found at position 1, which is not the end position 2, so the loop goes on.
    for (size_t i = 0; i < choices_.size(); ++i) {
        int number = 0;
        do {
            number = 1 + std::rand() % 9;
        } while (std::find(choices_.begin(), choices_.begin() + static_cast<long>(i), number) !=
                 choices_.begin() + static_cast<long>(i));
        choices_[i] = number;
    }
    answerIndex_ = std::rand() % kChoices;
}

void ParentalGate::build() {
    Size win = Director::getInstance()->getWinSize();
    addChild(LayerColor::create(Color4B{0, 0, 0, 100}, win.width, win.height));

    auto panel = Sprite::create(picture("popup.png"));
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(win.width / 2, win.height / 2);
    panel->setScale(0.7f);
    addChild(panel, 1);
    panel_ = panel.get();

    addTexts();
    addChoices();
    addBar();
    addCloseButton();
    // Grows the panel from the 0.7 set above to full size; the ease overshoots a little before
    // settling.
    panel_->runAction(EaseBackOut::create(ScaleTo::create(0.3f, 1.0f)));
}

void ParentalGate::addTexts() {
    Size size = panel_->getContentSize();
    auto title = label(korean_ ? "보호자 확인" : "For grown-ups", 30, {255, 255, 255, 255});
    title->enableOutline(kOutline, 3);
    title->setPosition(size.width / 2, size.height - kTitleFromTop);
    panel_->addChild(title, 2);

    // The answer is spelled out while the buttons show digits, so the two cannot be matched by
    // shape: 7 is asked for as "seven".
    std::string word = numberWord(getAnswer(), korean_);
    // Of the Korean words only 하나 ends on a vowel, which takes 를 instead of 을.
    std::string text = korean_ ? word + (getAnswer() == 1 ? "를" : "을") + " 3초 동안\n꾹 누르세요"
                               : "Press and hold " + word + "\nfor three seconds";
    auto instruction = label(text, 27, kTextColor);
    instruction->setPosition(size.width / 2, kInstructionY);
    panel_->addChild(instruction, 2);
    instruction_ = instruction.get();
}

void ParentalGate::addChoices() {
    float centre = panel_->getContentSize().width / 2;
    for (int i = 0; i < kChoices; ++i) {
        auto button = Sprite::create(picture("number.png"));
        button->setAnchorPoint({0.5f, 0.5f});
        // Subtracting 1 centres a row of three: the buttons stand at centre - 150, centre and
        // centre + 150. Another count would need another offset.
        button->setPosition(centre + static_cast<float>(i - 1) * kChoiceSpacing, kChoiceY);
        panel_->addChild(button, 2);
        Size size = button->getContentSize();
        auto digit =
            label(std::to_string(choices_[static_cast<size_t>(i)]), 60, {255, 255, 255, 255});
        digit->enableOutline(kOutline, 4);
        digit->setPosition(size.width / 2, size.height / 2 + 2);
        button->addChild(digit);
        choiceButtons_[static_cast<size_t>(i)] = button.get();
    }
}

void ParentalGate::addBar() {
    float centre = panel_->getContentSize().width / 2;
    auto track = Sprite::create(picture("bar_back.png"));
    track->setAnchorPoint({0.5f, 0.5f});
    track->setPosition(centre, kBarY);
    panel_->addChild(track, 2);

    auto bar = ProgressTimer::create(Sprite::create(picture("bar.png")));
    bar->setType(ProgressTimer::Type::Bar);
    // A midpoint on the left edge and a change rate in x alone make the bar fill from left to
    // right at full height.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    bar->setPosition(centre, kBarY);
    panel_->addChild(bar, 3);
    bar_ = bar.get();
}

void ParentalGate::addCloseButton() {
    Size size = panel_->getContentSize();
    // A plain sprite and not a menu item, since the gate's own listener takes the touches and
    // targetAt() tests this button by hand.
    auto close = Sprite::create(kCloseImage);
    close->setAnchorPoint({0.5f, 0.5f});
    close->setPosition(size.width - kCloseInset, size.height - kCloseInset);
    panel_->addChild(close, 4);
    closeButton_ = close.get();
}

// One listener for every touch of the window: in front of the scene's menus and popups, it
// claims and swallows each touch, so nothing beneath the gate reacts.
void ParentalGate::addListeners() {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    touches->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    touches->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    touches->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);

    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode key, Event* event) { onKey(key, event, false); };
    keys->onKeyReleased = [this](KeyCode key, Event* event) { onKey(key, event, true); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

void ParentalGate::update(float dt) {
    // Counts from the opening and not from the hold, because onTouchBegan() compares it with
    // kSettleSeconds.
    elapsed_ += dt;
    if (!isHolding()) return;
    // The state before adding dt is kept so that the text changes once, in the frame that crosses
    // the limit. The bar stays at 100 if the finger rests longer.
    bool wasFull = held_ >= kHoldSeconds;
    held_ += dt;
    bar_->setPercentage(std::min(held_ / kHoldSeconds, 1.0f) * 100);
    if (!wasFull && held_ >= kHoldSeconds)
        instruction_->setString(korean_ ? "이제 손을 떼세요!" : "Now let go!");
}

// The order decides overlaps: the close button and the numbers lie on the panel, so they are
// tested before it. choice is written only when a number is hit.
ParentalGate::Target ParentalGate::targetAt(Vec2 world, int& choice) const {
    if (contains(*closeButton_, world)) return Target::Close;
    for (int i = 0; i < kChoices; ++i) {
        if (contains(*getChoiceButton(i), world)) {
            choice = i;
            return Target::Choice;
        }
    }
    return contains(*panel_, world) ? Target::Panel : Target::Outside;
}

bool ParentalGate::onTouchBegan(Touch* touch) {
    // Returning true claims the touch even though it is ignored; false would let it through to
    // what lies beneath.
    if (done_ || elapsed_ < kSettleSeconds) return true;
    int choice = -1;
    // This also applies to a second finger during a hold: on the bare panel it is ignored, but
    // outside, on the close button or on another number it ends the gate.
    switch (targetAt(touch->location, choice)) {
        case Target::Outside:
            close("a touch outside");
            break;
        case Target::Panel:
            break;  // between the buttons: no answer
        case Target::Close:
            playClick();
            close("the close button");
            break;
        case Target::Choice:
            if (choice == heldChoice_) break;  // a second finger on the number being held
            playClick();
            if (choice == answerIndex_ && !isHolding()) {
                startHolding(choice, touch->id);
            } else {
                close("a wrong number");
            }
            break;
    }
    return true;
}

void ParentalGate::startHolding(int choice, int touchId) {
    // Ties the hold to one finger; the move, end and cancel handlers ignore the others by this id.
    holdingTouch_ = touchId;
    heldChoice_ = choice;
    held_ = 0;
    getChoiceButton(choice)->setScale(kHeldScale);
}

// A hold is a finger kept still on the number: a child's finger wandering over the screen
// for three seconds is not one.
void ParentalGate::onTouchMoved(Touch* touch) {
    if (done_ || touch->id != holdingTouch_) return;
    if (!contains(*getChoiceButton(heldChoice_), touch->location)) close("a finger sliding off");
}

void ParentalGate::onTouchEnded(Touch* touch) {
    if (done_ || touch->id != holdingTouch_) return;
    // Judged on release and not when the bar fills, so a finger that slides off after the full
    // time still fails.
    if (held_ >= kHoldSeconds) {
        pass();
    } else {
        close("let go too early");
    }
}

void ParentalGate::onTouchCancelled(Touch* touch) {
    // Cancelling counts as a refusal however long the hold lasted, even with the bar full.
    if (!done_ && touch->id == holdingTouch_) close("the hold was cancelled");
}

// The press is only swallowed and the gate closes on the release; closing on the press would leave
// the release to the scene beneath.
void ParentalGate::onKey(KeyCode key, Event* event, bool released) {
    if (key != KeyCode::Back) return;
    event->stopPropagation();  // the scene beneath must not close its own popup as well
    if (released && !done_) close("the back key");
}

// The gate goes first, so the way out runs with the scene as it was before the gate.
void ParentalGate::pass() {
    done_ = true;
    // Keeps the object alive through its own removal, which may drop the last other reference
    // while this method is still running.
    Ref<ParentalGate> keep(this);
    // Moved into a local so that the action no longer depends on the gate's members when it runs.
    Leave leave = std::move(leave_);
    log("ParentalGate: passed");
    removeFromParentAndCleanup(true);
    if (leave) leave();
}

void ParentalGate::close(const char* reason) {
    done_ = true;
    Ref<ParentalGate> keep(this);
    log("ParentalGate: closed by %s; nothing opens", reason);
    removeFromParentAndCleanup(true);
}
