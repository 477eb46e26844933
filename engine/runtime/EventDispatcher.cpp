/*
 * Keeps one flat list of registered listeners and works out their order afresh for each touch or
 * key. Registration stamps a listener with a node or a fixed priority, a paused flag and a rising
 * order number; dispatch filters and sorts on these fields. A touch passes through deliverTouch,
 * where claims decide who gets its later phases, while keys go straight to the callbacks. Dispatch
 * walks a snapshot of references, so callbacks may change the list meanwhile.
 */
#include "engine/runtime/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/runtime/Director.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Numbers every node of the tree in drawing order (children below 0, the node, the rest).
void numberInDrawingOrder(const Node* node, std::unordered_map<const Node*, size_t>& order) {
    // Relies on children being sorted by local z-order, since the first loop stops at the first
    // child that is not negative. With children at -1, 0 and 2, the numbers are 0 for the -1
    // child, 1 for the node, then 2 and 3.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawingOrder(children[i].get(), order);
    }
    // The map's size before the insert is the next free number, so no separate counter is passed
    // down the recursion.
    order.emplace(node, order.size());
    for (; i < children.size(); ++i)
        numberInDrawingOrder(children[i].get(), order);
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Listeners may outlive the dispatcher through other references, so they must not stay marked
    // as registered.
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(Ref<EventListener> listener,
                                                             Node* node) {
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A listener on a node that is not running starts paused and gets nothing until its node's
    // listeners are resumed.
    listener->paused_ = !node->isRunning();
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::addEventListenerWithFixedPriority(Ref<EventListener> listener, int priority) {
    if (!listener || listener->registered_) return;
    // Priority 0 is reserved for the scene graph; the usual engines refuse it too.
    if (priority == 0) priority = 1;
    // A null node marks the listener as fixed: listenersInOrder groups by it, and setPaused, which
    // matches on a node, never touches such a listener.
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->paused_ = false;
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const auto& l) { return l.get() == listener; });
    if (it == listeners_.end()) return;
    // The fields are cleared before the erase, because the list may hold the last reference and
    // the erase would then destroy the listener.
    listener->registered_ = false;
    listener->node_ = nullptr;
    listeners_.erase(it);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    std::vector<Ref<EventListener>> removed;
    std::erase_if(listeners_, [&](Ref<EventListener>& l) {
        if (l->node_ != node) return false;
        l->registered_ = false;
        l->node_ = nullptr;
        removed.push_back(l);  // released after the erase, outside the vector
        return true;
    });
    if (recursive) {
        for (const auto& child : node->getChildren()) {
            removeEventListenersForTarget(child.get(), true);
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<Ref<EventListener>> removed;
    // The list is already empty when the references are released at the end, so code run by a
    // listener's destruction finds no half-cleared list.
    removed.swap(listeners_);
    for (auto& l : removed) {
        l->registered_ = false;
        l->node_ = nullptr;
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    setPaused(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    setPaused(node, recursive, false);
}

void EventDispatcher::setPaused(Node* node, bool recursive, bool paused) {
    if (!node) return;
    for (auto& l : listeners_) {
        if (l->node_ == node) l->paused_ = paused;
    }
    if (recursive) {
        for (const auto& child : node->getChildren())
            setPaused(child.get(), true, paused);
    }
}

std::vector<Ref<EventListener>> EventDispatcher::listenersInOrder(EventListener::Kind kind) const {
    std::vector<Ref<EventListener>> fixedLow, sceneGraph, fixedHigh;
    for (const auto& l : listeners_) {
        // Disabled and paused listeners stay registered and are only left out of this one
        // delivery.
        if (l->getKind() != kind || !l->enabled_ || l->paused_) continue;
        if (l->node_) {
            sceneGraph.push_back(l);
        } else {
            (l->fixedPriority_ < 0 ? fixedLow : fixedHigh).push_back(l);
        }
    }
    // Numbering the running scene walks the whole tree; only scene-graph listeners need it.
    std::unordered_map<const Node*, size_t> drawOrder;
    if (!sceneGraph.empty()) {
        Director* director = Director::instanceIfExists();
        if (Scene* scene = director ? director->getRunningScene() : nullptr) {
            numberInDrawingOrder(scene, drawOrder);
        }
        // Drops listeners whose node is not in the running scene; with no running scene the map is
        // empty and all of them go. The sort below depends on this, as at() throws for a node
        // without a number.
        std::erase_if(sceneGraph, [&](const auto& l) { return !drawOrder.count(l->node_); });
    }
    // Lower priority first, then earlier registration: priorities 5, 2, 2 run as the older 2, the
    // newer 2, then 5.
    auto byPriority = [](const auto& a, const auto& b) {
        return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_
                                                      : a->order_ < b->order_;
    };
    std::stable_sort(fixedLow.begin(), fixedLow.end(), byPriority);
    std::stable_sort(fixedHigh.begin(), fixedHigh.end(), byPriority);
    // Front-most first; for listeners of one node, the one added last first.
    std::stable_sort(sceneGraph.begin(), sceneGraph.end(), [&](const auto& a, const auto& b) {
        size_t da = drawOrder.at(a->node_), db = drawOrder.at(b->node_);
        return da != db ? da > db : a->order_ > b->order_;
    });
    std::vector<Ref<EventListener>> all = std::move(fixedLow);
    all.insert(all.end(), sceneGraph.begin(), sceneGraph.end());
    all.insert(all.end(), fixedHigh.begin(), fixedHigh.end());
    return all;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Touch& touch) {
    if (!enabled_) return;
    // The snapshot keeps listeners alive; those removed meanwhile are skipped.
    for (const auto& listener : listenersInOrder(EventListener::Kind::TouchOneByOne)) {
        // An earlier callback in this same loop may have removed or paused this listener since the
        // snapshot was taken.
        if (!listener->registered_ || listener->paused_) continue;
        if (deliverTouch(listener.get(), phase, touch)) break;
    }
}

// Returns true when the touch must not reach the listeners after this one.
bool EventDispatcher::deliverTouch(EventListener* base, TouchPhase phase, Touch& touch) {
    // The cast holds because dispatchTouch asks for listeners of the touch kind only.
    auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
    Event event(Event::Type::Touch);
    event.setCurrentTarget(listener->getSceneGraphNode());
    bool claimed = false;
    if (phase == TouchPhase::Began) {
        // Without an onTouchBegan that returns true there is no claim, and the later phases of
        // this touch skip the listener.
        if (listener->onTouchBegan && listener->onTouchBegan(&touch, &event)) {
            listener->claim(touch.id);
            claimed = true;
        }
    } else if (listener->hasClaimed(touch.id)) {
        claimed = true;
        // The claim ends before the callback runs, and it ends even when no callback is set. A
        // move keeps it.
        if (phase != TouchPhase::Moved) listener->releaseClaim(touch.id);
        const auto& callback = phase == TouchPhase::Moved   ? listener->onTouchMoved
                               : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                            : listener->onTouchCancelled;
        if (callback) {
            auto keepCallable = callback;  // the listener may replace it while running
            keepCallable(&touch, &event);
        }
    }
    // Stopping the event blocks later listeners with or without a claim; swallowing does so only
    // for a claimed touch, and then for its moves and end as well.
    return event.isStopped() || (claimed && listener->isSwallowTouches());
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    for (const auto& base : listenersInOrder(EventListener::Kind::Keyboard)) {
        if (!base->registered_ || base->paused_) continue;
        auto* listener = static_cast<EventListenerKeyboard*>(base.get());
        Event event(Event::Type::Keyboard);
        event.setCurrentTarget(listener->getSceneGraphNode());
        // Copied, so the listener can replace its own callback while it runs.
        auto callback = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (callback) callback(key, &event);
        // Keys have no claims, so only a stopped event keeps a key from the remaining listeners.
        if (event.isStopped()) break;
    }
}

}  // namespace engine
