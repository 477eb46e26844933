#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {

struct Entry {
    Ref<Action> action;      // null once removed; slots are compacted after an update
    unsigned long pass = 0;  // the update pass during which it was added, 0 outside updates
};

struct Element {
    Node* target = nullptr;
    std::vector<Entry> entries;
    bool paused = false;
    bool removed = false;  // all its actions were removed; dropped after the update
};

}  // namespace

struct ActionManager::Impl {
    // Elements in the order their targets arrived, so update order is deterministic.
    std::vector<std::unique_ptr<Element>> elements;
    std::unordered_map<const Node*, Element*> byTarget;
    bool updating = false;
    unsigned long pass = 0;

    Element* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    Element& findOrCreate(Node* target, bool paused) {
        if (Element* e = find(target)) return *e;
        auto element = std::make_unique<Element>();
        element->target = target;
        element->paused = paused;
        Element& ref = *element;
        elements.push_back(std::move(element));
        byTarget[target] = &ref;
        return ref;
    }

    // Forgets an action; the one being stepped stays alive through the caller's reference.
    static void drop(Entry& entry) {
        if (!entry.action) return;
        entry.action->detach();
        entry.action = nullptr;
    }

    void removeElement(Element& element) {
        for (Entry& entry : element.entries)
            drop(entry);
        element.removed = true;
        byTarget.erase(element.target);
        tidy(element);
    }

    // Slots and elements are only erased outside update() so indices stay valid while
    // stepping; tidy() handles the one element a call outside update() touched.
    void tidy(Element& element) {
        if (updating) return;
        compact(element);
        if (!element.removed) return;
        auto it = std::find_if(elements.begin(), elements.end(),
                               [&](const auto& e) { return e.get() == &element; });
        if (it != elements.end()) elements.erase(it);
    }

    void compactAll() {
        for (auto& element : elements)
            compact(*element);
        std::erase_if(elements, [](const auto& e) { return e->removed; });
    }

    // Drops removed slots; an element without actions goes unless it keeps a paused state.
    void compact(Element& element) {
        std::erase_if(element.entries, [](const Entry& e) { return !e.action; });
        if (!element.removed && element.entries.empty() && !element.paused) {
            byTarget.erase(element.target);
            element.removed = true;
        }
    }

    void stepElement(Element& element, float dt) {
        for (size_t k = 0; k < element.entries.size(); ++k) {
            if (element.removed || element.paused) return;
            if (!element.entries[k].action || element.entries[k].pass == pass) continue;
            Ref<Action> action = element.entries[k].action;
            action->step(dt);
            // The step may have removed this action, its target or every action of it.
            if (element.entries[k].action != action) continue;
            if (action->isDone()) {
                action->stop();
                element.entries[k].action = nullptr;
            }
        }
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    // Releasing an action can free a node that calls back into this manager; by then it
    // must look empty.
    auto elements = std::move(impl_->elements);
    impl_->elements.clear();
    impl_->byTarget.clear();
    impl_->updating = true;  // nothing is compacted while the elements are freed
    elements.clear();
}

void ActionManager::addAction(Ref<Action> action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: ignored an action without %s", action ? "target" : "action");
        return;
    }
    // A running action has a target; running it on a second one would steal it.
    if (action->getTarget()) {
        log("ActionManager: ignored an action that already runs");
        return;
    }
    Element& element = impl_->findOrCreate(target, paused);
    element.entries.push_back({action, impl_->updating ? impl_->pass : 0});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    auto removeFrom = [&](Element& element) {
        for (Entry& entry : element.entries) {
            if (entry.action.get() == action) {
                Impl::drop(entry);
                impl_->tidy(element);
                return true;
            }
        }
        return false;
    };
    if (Element* element = impl_->find(action->getOriginalTarget())) {
        if (removeFrom(*element)) return;
    }
    for (auto& element : impl_->elements) {
        if (!element->removed && removeFrom(*element)) return;
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Element* element = impl_->find(target)) impl_->removeElement(*element);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = impl_->find(target);
    if (!element || tag == Action::kInvalidTag) return;
    for (Entry& entry : element->entries) {
        if (entry.action && entry.action->getTag() == tag) {
            Impl::drop(entry);
            break;
        }
    }
    impl_->tidy(*element);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = impl_->find(target);
    if (!element || tag == Action::kInvalidTag) return;
    for (Entry& entry : element->entries) {
        if (entry.action && entry.action->getTag() == tag) Impl::drop(entry);
    }
    impl_->tidy(*element);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = impl_->find(target);
    if (!element || tag == Action::kInvalidTag) return nullptr;
    for (const Entry& entry : element->entries) {
        if (entry.action && entry.action->getTag() == tag) return entry.action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = impl_->find(target);
    if (!element) return 0;
    return std::count_if(element->entries.begin(), element->entries.end(),
                         [](const Entry& e) { return e.action != nullptr; });
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const auto& [target, element] : impl_->byTarget) {
        count += std::count_if(element->entries.begin(), element->entries.end(),
                               [](const Entry& e) { return e.action != nullptr; });
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (!target) return;
    impl_->findOrCreate(target, true).paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = impl_->find(target)) {
        element->paused = false;
        impl_->tidy(*element);
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = impl_->find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    if (impl_->updating) return;  // re-entered from an action: the outer pass goes on
    impl_->updating = true;
    ++impl_->pass;
    // Targets that arrive during the pass are appended and wait for the next one.
    const size_t count = impl_->elements.size();
    for (size_t i = 0; i < count; ++i) {
        Element& element = *impl_->elements[i];
        if (!element.removed && !element.paused) impl_->stepElement(element, dt);
    }
    impl_->updating = false;
    impl_->compactAll();
}

}  // namespace engine
