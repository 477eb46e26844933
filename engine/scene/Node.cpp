/*
 * Implements the tree that carries transforms, opacity, colour and lifecycle hooks from parents to
 * children. Parents own their children through references, while the link back to the parent is a
 * raw pointer that detaching or destroying the parent clears. Sorting and the local transform are
 * lazy: setters raise a dirty flag and the next reader does the work. Displayed opacity and colour
 * are instead pushed down the subtree at once. Actions, timers and listeners live in the
 * director's managers, keyed by node, and are paused unless the node is running.
 */
#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <typeinfo>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// One counter serves all nodes. Adding or reordering a child takes the next number, so among
// siblings of equal z the latest comes last.
unsigned long g_nextArrival = 0;

// These three lookups give null when there is no director, so nodes can still be stopped, queried
// or destroyed without one.
ActionManager* actionsIfAny() {
    Director* d = Director::instanceIfExists();
    return d ? d->getActionManager() : nullptr;
}
Scheduler* schedulerIfAny() {
    Director* d = Director::instanceIfExists();
    return d ? d->getScheduler() : nullptr;
}
EventDispatcher* dispatcherIfAny() {
    Director* d = Director::instanceIfExists();
    return d ? d->getEventDispatcher() : nullptr;
}
}  // namespace

Ref<Node> Node::create() {
    auto node = make<Node>();
    node->init();
    return node;
}

bool Node::init() {
    return true;
}

Node::Node() = default;

Node::~Node() {
    // The managers keep raw pointers to this node; they must forget it before it goes.
    if (auto* actions = actionsIfAny()) actions->removeAllActionsFromTarget(this);
    if (auto* scheduler = schedulerIfAny()) scheduler->unscheduleAllForTarget(this);
    if (auto* dispatcher = dispatcherIfAny()) dispatcher->removeEventListenersForTarget(this);
    // Children held by someone else outlive this node and must not keep a pointer to it.
    for (auto& child : children_)
        child->parent_ = nullptr;
}

// --- tree ---

void Node::addChild(Ref<Node> child) {
    if (child) addChild(child, child->localZOrder_);
}

void Node::addChild(Ref<Node> child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Ref<Node> child, int localZOrder, int tag) {
    if (!child) return;
    child->tag_ = tag;
    insertChild(std::move(child), localZOrder);
}

void Node::addChild(Ref<Node> child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(std::move(child), localZOrder);
}

void Node::insertChild(Ref<Node> child, int z) {
    // A node has one parent at a time; to move it, detach it from the old parent first.
    if (child->parent_) {
        log("Node::addChild: child already has a parent, ignored");
        return;
    }
    // The reference is moved into the list below, so the later steps need this plain pointer.
    Node* raw = child.get();
    raw->parent_ = this;
    raw->localZOrder_ = z;
    raw->orderOfArrival_ = ++g_nextArrival;
    children_.push_back(std::move(child));
    childrenDirty_ = true;
    // Brings the child's displayed values in line with its new parent before its enter hooks run.
    // The values 255 and white stand for no influence from the parent.
    raw->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    raw->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    // A child joining a running parent catches up on the hooks it missed. If the transition is
    // still going on, the second hook is left to this node's own onEnterTransitionDidFinish().
    if (running_) {
        raw->onEnter();
        if (transitionFinished_) raw->onEnterTransitionDidFinish();
    }
}

// The reference is to the live list, so adding, removing or sorting children while looping over it
// can break the loop; the hooks below loop over copies.
const std::vector<Ref<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildren() const {
    // Children with z 0, 0 and -1 that arrived as 1, 2 and 3 end up in the order 3, 1, 2.
    std::stable_sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only and does not sort first. If several share a tag, the first in
    // the list's present order is returned.
    for (const auto& child : children_) {
        if (child->tag_ == tag) return child.get();
    }
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    // Null and nodes that are not direct children are ignored.
    if (child && child->parent_ == this) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Removal erases from the member list, so the loop needs its own copy. Each child goes through
    // the virtual removeChild(), which lets an override see it.
    std::vector<Ref<Node>> children = children_;
    for (auto& child : children)
        removeChild(child.get(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    Ref<Node> keep(child);  // alive through the hooks; freed at the end if nobody holds it
    // The hooks and the cleanup run while the child still has its parent, so they can still reach
    // the tree above it.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Searched only now, because the hooks may have changed the list and moved the child or taken
    // it out.
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A new number places the child after its siblings of equal z, even when its z stays the same.
    child->orderOfArrival_ = ++g_nextArrival;
    childrenDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    // The parent has to know, as its list must be sorted again. Without a parent the value is just
    // kept, and addChild(child) uses it later.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_)
        root = root->parent_;
    // The cast gives null when the topmost node is not a scene, as in a detached subtree.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- geometry ---

void Node::setPosition(const Vec2& p) {
    position_ = p;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    transformDirty_ = true;
}

// An anchor of (0.5, 0.5) on a 200 by 100 node gives (100, 50).
Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformDirty_ = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}

void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
    transformDirty_ = true;
}

void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    transformDirty_ = true;
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    transformDirty_ = true;
}

void Node::setRotation(float degreesClockwise) {
    rotation_ = degreesClockwise;
    transformDirty_ = true;
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_
                                                           : Color3B::white());
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it can't overflow, and the division rounds down: 128
    // under a parent at 128 gives 16384 / 255, which is 64.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    // With cascading off the children get the neutral 255, which also restores them after it is
    // switched off.
    uint8_t forChildren = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (auto& child : children_)
        child->updateDisplayedOpacity(forChildren);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Works per channel like opacity: red 200 under a parent red of 128 gives 25600 / 255, which
    // is 100.
    displayedColor_ = {static_cast<uint8_t>(color_.r * parentColor.r / 255),
                       static_cast<uint8_t>(color_.g * parentColor.g / 255),
                       static_cast<uint8_t>(color_.b * parentColor.b / 255)};
    Color3B forChildren = cascadeColor_ ? displayedColor_ : Color3B::white();
    for (auto& child : children_)
        child->updateDisplayedColor(forChildren);
}

void Node::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    // Setting the same opacity again recomputes the subtree under the new rule.
    setOpacity(opacity_);
}

void Node::setCascadeColorEnabled(bool on) {
    cascadeColor_ = on;
    setColor(color_);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

// Scale and clockwise rotation about the anchor point, which sits at the position (or, with
// the ignore-anchor flag, the lower-left corner sits at the position).
void Node::updateNodeToParentTransform() const {
    // Most nodes never turn, so skip the trigonometry: at ±0 degrees the cosine is 1 and the
    // sine is that same signed zero.
    float cosR = 1, sinR = rotation_;
    if (rotation_ != 0) {
        float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    // At 90 degrees and scale 1 this is a = 0, b = -1, c = 1, d = 0, so the local point (1, 0)
    // goes to (0, -1): clockwise with y up.
    AffineTransform t{cosR * scaleX_, -sinR * scaleX_, sinR * scaleY_, cosR * scaleY_, 0, 0};
    Vec2 anchor = getAnchorPointInPoints();
    // With the flag set, the pivot is the position plus the unscaled anchor offset, so the corner
    // meets the position exactly only at scale 1 and no rotation.
    Vec2 origin = ignoreAnchor_ ? position_ + anchor : position_;
    // The translation makes the anchor land on the origin. For a 100 by 50 node centred at (200,
    // 100) with scale 2, tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 25 = 50.
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    nodeToParent_ = t;
    transformDirty_ = false;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so a point passes through the nearest parent first
    // and the root last.
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return getWorldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return getNodeToWorldTransform().apply(local);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    // The anchor offset is in local units, so it is subtracted after the conversion; the reverse
    // method adds it before converting.
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->location) : Vec2{};
}

// --- actions ---

Action* Node::runAction(Ref<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    // An action given to a node that is not running starts paused, and resume() in onEnter() sets
    // it going. The reference is handed over, so the returned pointer keeps nothing alive.
    Director::getInstance()->getActionManager()->addAction(std::move(action), this, !running_);
    return raw;
}

void Node::stopAllActions() {
    if (auto* actions = actionsIfAny()) actions->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (auto* actions = actionsIfAny()) actions->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (auto* actions = actionsIfAny()) actions->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (auto* actions = actionsIfAny()) actions->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    auto* actions = actionsIfAny();
    return actions ? actions->getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    auto* actions = actionsIfAny();
    return actions ? actions->getNumberOfRunningActionsInTarget(this) : 0;
}

// --- timers ---

void Node::scheduleUpdate() {
    // The callback holds this node without a reference; the destructor unschedules it, so it can't
    // outlive the node.
    Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, !running_,
                                                            [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    if (auto* scheduler = schedulerIfAny()) scheduler->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, repeat,
                                                      delay, !running_, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // No extra repeats means a single run, and the interval plays no part in it.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (auto* scheduler = schedulerIfAny()) scheduler->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    auto* scheduler = schedulerIfAny();
    return scheduler && scheduler->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (auto* scheduler = schedulerIfAny()) scheduler->unscheduleAllForTarget(this);
}

void Node::pause() {
    Director* d = Director::instanceIfExists();
    if (!d) return;
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director* d = Director::instanceIfExists();
    if (!d) return;
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
    d->getEventDispatcher()->resumeEventListenersForTarget(this);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (auto* dispatcher = dispatcherIfAny()) dispatcher->removeEventListenersForTarget(this);
    // The copy keeps the children alive and the loop valid if an override of cleanup() changes the
    // list.
    std::vector<Ref<Node>> children = children_;
    for (auto& child : children)
        child->cleanup();
}

// --- lifecycle ---

void Node::onEnter() {
    // Until the transition ends, children added to this node must not get the finishing hook.
    transitionFinished_ = false;
    std::vector<Ref<Node>> children = children_;
    for (auto& child : children) {
        // The copy may hold a child that an earlier sibling's hook has removed; the parent check
        // skips it. The other hooks do the same.
        if (child->parent_ == this) child->onEnter();
    }
    resume();
    // Set last, so isRunning() is still false while the children enter. A subclass that depends on
    // it should call Node::onEnter() first.
    running_ = true;
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    std::vector<Ref<Node>> children = children_;
    for (auto& child : children) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Ref<Node>> children = children_;
    for (auto& child : children) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Mirrors onEnter(): this node is paused and marked as stopped before its children leave, so
    // an action started from their hooks on this node begins paused.
    pause();
    running_ = false;
    std::vector<Ref<Node>> children = children_;
    for (auto& child : children) {
        if (child->parent_ == this) child->onExit();
    }
}

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentToTarget) {
    // Returning here hides the whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    AffineTransform toTarget = parentToTarget * getNodeToParentTransform();
    // The split below relies on sorted children, with the negative z values in front. With z -1, 0
    // and 2, the first is drawn behind this node and the other two over it.
    sortChildrenIfNeeded();
    // Index loop: a draw that changes the tree must not invalidate an iterator.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, toTarget);
    }
    draw(renderer, toTarget);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, toTarget);
}

void Node::visit() {
    Director* d = Director::instanceIfExists();
    if (Renderer* renderer = d ? d->getRenderer() : nullptr) {
        visit(*renderer, AffineTransform::identity());
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

std::string Node::typeName() const {
    // Applied to the object, typeid gives the class it was created as, not Node.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Cuts after the last separator: in "engine::Sprite" it is at 6, so the name starts at 8 and
    // "Sprite" remains.
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
