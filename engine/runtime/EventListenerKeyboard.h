#pragma once
// Receives key presses and releases (the back key is KeyCode::Back).

#include <functional>

#include "engine/runtime/Event.h"
#include "engine/runtime/EventListener.h"
#include "engine/runtime/KeyCode.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
  public:
    static Ref<EventListenerKeyboard> create() { return make<EventListenerKeyboard>(); }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

}  // namespace engine
